#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// The channel's programme guide for the next 24 hours: one programme per
// coming entry of the queue, from the start time the operator window shows to
// that time plus its duration, titled as the entry's name; as XMLTV (valid to
// the XMLTV DTD) and as JSON with the same data.
class ProgrammeGuide {
public:
    static constexpr qint64 AheadSeconds = 24 * 60 * 60;
    static constexpr const char* ChannelId = "pellior.channel";

    struct Programme {
        QDateTime start;
        QDateTime stop;
        QString title;
        QString file;
    };
    struct Channel {
        QString id;
        QString name;
    };

    // `queue` gives the queue's entries as the status API lists them.
    ProgrammeGuide(std::function<QJsonArray()> queue, std::function<QString()> station,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

    QList<Programme> programmes() const;
    QByteArray xmltv() const;
    QJsonObject json() const;

    static QByteArray xmltvOf(const QString& station, const QList<Programme>& programmes);
    static QByteArray xmltvOf(const Channel& channel, const QList<Programme>& programmes);
    static QJsonObject jsonOf(const Channel& channel, const QList<Programme>& programmes);
    // The station's name as a dotted id ("Channel Seven" is "channel.seven").
    static QString channelIdOf(const QString& stationName);
    // "YYYYMMDDhhmmss +hhmm", the XMLTV form of a time.
    static QString xmltvTime(const QDateTime& time);

private:
    std::function<QJsonArray()> m_queue;
    std::function<QString()> m_station;
    std::function<QDateTime()> m_now;
};
