/*
 * Two functions supply the queue and the station's name, and the instance methods turn them into a
 * channel and a list of programmes. The static formatters then write those as XMLTV or JSON and
 * read nothing else. Queue and name are asked for afresh on each call, so nothing here is cached
 * but the channel id set by the caller. An entry without a readable start is left out rather than
 * failing the guide.
 */
#include "ProgrammeGuide.h"

#include "platform/Rfc3339.h"

#include <QXmlStreamWriter>

// The sign is written apart and the digits come from the absolute offset, since dividing a
// negative one would put a minus into both fields. An offset of -5400 s is 90 minutes, written
// "-0130".
QString ProgrammeGuide::xmltvTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyyMMddHHmmss ")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// A separator is only remembered, and its dot is written just before the next kept character. So
// there is no dot at either end and no two in a row: " Radio -- É1 " becomes "radio.e1".
QString ProgrammeGuide::channelIdOf(const QString& stationName)
{
    QString id;
    bool dot = false;
    for (const QChar c : stationName.normalized(QString::NormalizationForm_KD)) {
        const QChar lower = c.toLower();
        if ((lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9')) {
            if (dot && !id.isEmpty()) id += u'.';
            id += lower;
            dot = false;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            // The accents NFKD takes off a letter leave it whole; anything else parts words.
            dot = true;
        }
    }
    return id.isEmpty() ? QString::fromLatin1(FallbackChannelId) : id;
}

QString ProgrammeGuide::titleOf(const QString& file)
{
    const QString trimmed = file.trimmed();
    const QString name = trimmed.mid(std::max(trimmed.lastIndexOf(u'\\'), trimmed.lastIndexOf(u'/')) + 1);
    // A dot in first place starts the name, not an extension: ".mpg" stays whole, while
    // "News.v2.mpg" gives "News.v2".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QByteArray ProgrammeGuide::xmltvOf(const Channel& channel, const QList<Programme>& programmes)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE tv SYSTEM \"xmltv.dtd\">"));
    xml.writeStartElement(QStringLiteral("tv"));
    xml.writeAttribute(QStringLiteral("generator-info-name"), QStringLiteral("Pellior 3"));
    xml.writeStartElement(QStringLiteral("channel"));
    xml.writeAttribute(QStringLiteral("id"), channel.id);
    xml.writeTextElement(QStringLiteral("display-name"), channel.name.isEmpty() ? channel.id : channel.name);
    xml.writeEndElement();
    // The XMLTV DTD wants channels before programmes. The writer escapes the titles itself, so
    // they are passed as they are.
    for (const Programme& programme : programmes) {
        xml.writeStartElement(QStringLiteral("programme"));
        xml.writeAttribute(QStringLiteral("start"), xmltvTime(programme.start));
        xml.writeAttribute(QStringLiteral("stop"), xmltvTime(programme.stop));
        xml.writeAttribute(QStringLiteral("channel"), channel.id);
        xml.writeTextElement(QStringLiteral("title"), programme.title);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QJsonObject ProgrammeGuide::jsonOf(const Channel& channel, const QList<Programme>& programmes)
{
    QJsonArray list;
    for (const Programme& programme : programmes)
        list.append(QJsonObject {
            { "start", rfc3339(programme.start) },
            { "stop", rfc3339(programme.stop) },
            { "title", programme.title },
            { "file", programme.file },
        });
    return { { "channel", QJsonObject { { "id", channel.id }, { "name", channel.name } } }, { "programmes", list } };
}

ProgrammeGuide::ProgrammeGuide(
    std::function<QJsonArray()> queue, std::function<QString()> station, std::function<QDateTime()> now)
    : m_queue(std::move(queue))
    , m_station(std::move(station))
    , m_now(std::move(now))
{
}

ProgrammeGuide::Channel ProgrammeGuide::channel() const
{
    // Asked once, so that the id and the name come from the same answer.
    const QString name = m_station();
    return { m_channelId.isEmpty() ? channelIdOf(name) : m_channelId, name };
}

QList<ProgrammeGuide::Programme> ProgrammeGuide::programmes() const
{
    // One reading of the clock serves both ends of the window.
    const QDateTime now = m_now();
    const QDateTime until = now.addSecs(AheadSeconds);
    QList<Programme> coming;
    for (const QJsonValue& value : m_queue()) {
        const QJsonObject entry = value.toObject();
        const QString startText = entry.value("start").toString();
        QDateTime start = fromRfc3339(startText);
        // Second try for a time fromRfc3339 does not take: as ISO 8601, where a text without an
        // offset counts as local time.
        if (!start.isValid()) start = QDateTime::fromString(startText, Qt::ISODate);
        if (!start.isValid()) continue;
        const QDateTime stop = start.addMSecs(qint64(entry.value("duration").toDouble() * 1000));
        // At 12:00 an entry from 11:50 to 12:10 stays, with its real start; one that stops at
        // 12:00 sharp, or starts 24 hours from now or later, is out.
        if (stop <= now || start >= until) continue;
        const QString file = entry.value("file").toString();
        coming.append({ start, stop, file.isEmpty() ? entry.value("name").toString() : titleOf(file), file });
    }
    return coming;
}
