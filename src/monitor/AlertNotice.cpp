#include "AlertNotice.h"

#include "StandingAlerts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A JSON string of `text`, quotes included, escaped as JSON wants.
QByteArray quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString secondsText(double seconds) { return QString::number(seconds, 'f', 1); }

}

QString AlertNotice::isoTime(const QDateTime& time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray AlertNotice::json(const Alert& alert, const QString& channel, double seconds)
{
    const bool end = seconds >= 0;
    QByteArray text = "{\"alert\":" + quoted(alert.name) + ",\"state\":" + (end ? "\"end\"" : "\"start\"")
        + ",\"entry\":" + quoted(alert.entry) + ",\"file\":" + quoted(alert.file)
        + ",\"since\":" + quoted(isoTime(alert.since)) + ",\"channel\":" + quoted(channel);
    if (end) text += ",\"seconds\":" + secondsText(seconds).toLatin1();
    return text + '}';
}

QString AlertNotice::line(const Alert& alert, double seconds)
{
    const QString what = seconds >= 0 ? QStringLiteral("%1 ends after %2 s").arg(alert.name, secondsText(seconds))
                                      : QStringLiteral("%1 starts").arg(alert.name);
    return QStringLiteral("%1 on %2 (%3)").arg(what, alert.entry, alert.file);
}
