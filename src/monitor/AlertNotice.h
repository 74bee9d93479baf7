#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct Alert;

// The words of an alert's start and end: the JSON object the webhook and the
// alert command get, and the line of the day file and the diagnostic log.
// Times are RFC 3339 with their offset.
namespace AlertNotice {

// {"alert":..,"state":"start","id":..,"severity":..,"entry":..,"file":..,
// "since":..,"reason":..,"channel":..}; an end has "ended" and "seconds"
// after them. "reason" only where there is one. `seconds` < 0: the start.
QByteArray json(const Alert& alert, const QString& channel, double seconds = -1);
// "black starts on <entry> (<file>) id=<id> severity=critical",
// "black ends after 12.3 s on <entry> (<file>) id=<id> severity=critical",
// with ` reason="<reason>"` at the end where there is one.
QString line(const Alert& alert, double seconds = -1);

}
