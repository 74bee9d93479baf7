#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// The channel's programme guide as other programs read it: one channel and
// its programmes, as XMLTV (valid to the XMLTV DTD, and a valid guide of one
// channel with no programme at all) and as JSON with the same data, every
// time in RFC 3339 with its offset. Pure formats of what the caller lists,
// callable from any thread.
class ProgrammeGuide {
public:
    static constexpr qint64 AheadSeconds = 24 * 60 * 60;
    // The channel id of a station without a usable name.
    static constexpr const char* FallbackChannelId = "pellior.channel";

    struct Channel {
        QString id;
        QString name;
    };
    struct Programme {
        QDateTime start;
        QDateTime stop;
        QString title;
        QString file;
    };

    static QByteArray xmltvOf(const Channel& channel, const QList<Programme>& programmes);
    // {"channel": {"id", "name"}, "programmes": [{"start", "stop", "title", "file"}]}.
    static QJsonObject jsonOf(const Channel& channel, const QList<Programme>& programmes);
    // The station's name made a dotted id, "North Vale TV" -> "north.vale.tv":
    // letters without their accents and digits, in lower case, each run of
    // anything else one dot; FallbackChannelId when nothing is left.
    static QString channelIdOf(const QString& stationName);
    // A programme's title: the file's name less its extension (from the last
    // dot on, when the name has more before it), "Weather_576.mpg" -> "Weather_576".
    static QString titleOf(const QString& file);
    // "YYYYMMDDhhmmss +hhmm", the XMLTV form of a time.
    static QString xmltvTime(const QDateTime& time);

    // The guide of the queue as the status API lists it, until the API's
    // snapshot lists the programmes itself: a thin adapter over the formats.
    ProgrammeGuide(std::function<QJsonArray()> queue, std::function<QString()> station,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });
    // The ControlChannelId setting; empty: made of the station's name.
    void setChannelId(const QString& id) { m_channelId = id.trimmed(); }
    Channel channel() const;
    QList<Programme> programmes() const;
    QByteArray xmltv() const { return xmltvOf(channel(), programmes()); }
    QJsonObject json() const { return jsonOf(channel(), programmes()); }

private:
    std::function<QJsonArray()> m_queue;
    std::function<QString()> m_station;
    std::function<QDateTime()> m_now;
    QString m_channelId;
};
