#include "ScheduledShutdown.h"

#include "platform/SystemPower.h"

#include <QTime>

void checkScheduledShutdown(
    const QTime& now, const QString& shutPCTime, const QString& shutSWTime, SystemPower& power)
{
    const QString minute = now.toString(QStringLiteral("HHmm"));
    if (shutPCTime == minute) power.powerOff();
    if (shutSWTime == minute) power.endProgram();
}
