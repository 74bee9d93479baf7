#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct Alert;

// The words of an alert's start and end: the JSON object the webhook and the
// alert command get, and the line of the day file and the diagnostic log.
namespace AlertNotice {

// {"alert":..,"state":"start","entry":..,"file":..,"since":..,"channel":..},
// an end with "seconds" after them. `seconds` < 0: the start.
QByteArray json(const Alert& alert, const QString& channel, double seconds = -1);
// "black starts on <entry> (<file>)", "black ends after 12.3 s on <entry> (<file>)".
QString line(const Alert& alert, double seconds = -1);
// The time as ISO 8601 with the local offset.
QString isoTime(const QDateTime& time);

}
