#include "AlertNotice.h"

#include "StandingAlerts.h"
#include "platform/Rfc3339.h"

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

// A name as one line says it: no break of a title can start a line of its own.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u' ';
    return text;
}

}

QByteArray AlertNotice::json(const Alert& alert, const QString& channel, double seconds)
{
    const bool end = seconds >= 0;
    QByteArray text = "{\"alert\":" + quoted(alert.name) + ",\"state\":" + (end ? "\"end\"" : "\"start\"")
        + ",\"id\":" + quoted(alert.id) + ",\"severity\":" + quoted(alert.severity())
        + ",\"entry\":" + quoted(alert.entry) + ",\"file\":" + quoted(alert.file)
        + ",\"since\":" + quoted(rfc3339(alert.since));
    if (!alert.reason.isEmpty()) text += ",\"reason\":" + quoted(alert.reason);
    text += ",\"channel\":" + quoted(channel);
    if (end) text += ",\"ended\":" + quoted(rfc3339(alert.ended)) + ",\"seconds\":" + secondsText(seconds).toLatin1();
    return text + '}';
}

QString AlertNotice::line(const Alert& alert, double seconds)
{
    const QString what = seconds >= 0 ? QStringLiteral("%1 ends after %2 s").arg(alert.name, secondsText(seconds))
                                      : QStringLiteral("%1 starts").arg(alert.name);
    QString text = QStringLiteral("%1 on %2 (%3) id=%4 severity=%5").arg(what, oneLine(alert.entry), oneLine(alert.file), alert.id, alert.severity());
    // One line whatever the reason says.
    if (!alert.reason.isEmpty()) text += QStringLiteral(" reason=") + QString::fromUtf8(quoted(alert.reason));
    return text;
}
