#pragma once

#include <QString>

class QTime;
class SystemPower;

// The minute check of the output window: when the "HHMM" text of `now`
// equals `shutPCTime` the machine is powered off; when it equals
// `shutSWTime` the program ends. Both are compared on every call, the
// power-off first; any other text (a colon, a blank, empty) never matches.
void checkScheduledShutdown(
    const QTime& now, const QString& shutPCTime, const QString& shutSWTime, SystemPower& power);
