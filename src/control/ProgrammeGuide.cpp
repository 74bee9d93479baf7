#include "ProgrammeGuide.h"

#include "platform/Rfc3339.h"

#include <QXmlStreamWriter>

ProgrammeGuide::ProgrammeGuide(
    std::function<QJsonArray()> queue, std::function<QString()> station, std::function<QDateTime()> now)
    : m_queue(std::move(queue))
    , m_station(std::move(station))
    , m_now(std::move(now))
{
}

QList<ProgrammeGuide::Programme> ProgrammeGuide::programmes() const
{
    const QDateTime now = m_now();
    const QDateTime until = now.addSecs(AheadSeconds);
    QList<Programme> coming;
    for (const QJsonValue& value : m_queue()) {
        const QJsonObject entry = value.toObject();
        const QDateTime start = QDateTime::fromString(entry.value("start").toString(), Qt::ISODate);
        if (!start.isValid()) continue;
        const QDateTime stop = start.addMSecs(qint64(entry.value("duration").toDouble() * 1000));
        if (stop <= now || start >= until) continue;
        coming.append({ start, stop, entry.value("name").toString(), entry.value("file").toString() });
    }
    return coming;
}

QString ProgrammeGuide::xmltvTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyyMMddHHmmss ")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QByteArray ProgrammeGuide::xmltvOf(const QString& station, const QList<Programme>& programmes)
{
    return xmltvOf(Channel { QLatin1String(ChannelId), station }, programmes);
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
    xml.writeTextElement(QStringLiteral("display-name"), channel.name);
    xml.writeEndElement();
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

QByteArray ProgrammeGuide::xmltv() const { return xmltvOf(m_station(), programmes()); }

QJsonObject ProgrammeGuide::json() const
{
    QJsonArray list;
    for (const Programme& programme : programmes())
        list.append(QJsonObject {
            { "start", programme.start.toString(Qt::ISODate) },
            { "stop", programme.stop.toString(Qt::ISODate) },
            { "title", programme.title },
            { "file", programme.file },
        });
    return { { "channel", QJsonObject { { "id", QLatin1String(ChannelId) }, { "name", m_station() } } },
        { "programmes", list } };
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

QString ProgrammeGuide::channelIdOf(const QString& stationName)
{
    QStringList words;
    QString word;
    for (const QChar c : stationName.toLower() + u' ') {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words.isEmpty() ? QString::fromLatin1(ChannelId) : words.join(u'.');
}
