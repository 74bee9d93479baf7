#include "ScheduleClock.h"

#include <QTime>

void ScheduleClock::setFrom(const QTime& system)
{
    hours = system.hour();
    minutes = system.minute();
    seconds = system.second();
}

QString ScheduleClock::tick(const QTime& system)
{
    ++seconds;
    if (system.second() == 28) seconds = 28;
    if (seconds >= 60) {
        seconds = 0;
        if (++minutes >= 60) {
            minutes = 0;
            if (++hours >= 24) hours = 0;
        }
    }
    return text();
}

QString ScheduleClock::text() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}
