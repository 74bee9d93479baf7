#include "ScheduleClock.h"

#include "platform/Log.h"
#include "platform/SharedHelpers.h"

#include <QTime>

void ScheduleClock::setFrom(const QTime& system)
{
    hours = system.hour();
    minutes = system.minute();
    seconds = system.second();
}

QString ScheduleClock::tick(const QTime& system)
{
    setFrom(system);
    return text();
}

QString ScheduleClock::text() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

int ScheduleClock::secondsLate(const QString& slotTime, const QString& clockText)
{
    const QTime due = QTime::fromString(slotTime, QStringLiteral("HH:mm:ss"));
    const QTime at = QTime::fromString(clockText, QStringLiteral("HH:mm:ss"));
    if (!due.isValid() || !at.isValid()) return 0;
    return std::max(0, due.secsTo(at));
}

void ScheduleClock::reportLateStarts(const QStringList& slotTimes, const QString& clockText)
{
    QStringList late;
    for (const QString& time : slotTimes)
        if (secondsLate(time, clockText) >= 2) late << time;
    if (late.isEmpty()) return;
    const int behind = secondsLate(late.first(), clockText);
    const QString text = late.size() == 1
        ? QStringLiteral("The schedule's slot of %1 started %2 seconds late, at %3.")
              .arg(late.first())
              .arg(behind)
              .arg(clockText)
        : QStringLiteral(
            "The schedule's slots of %1 to %2 started late, at %3: the first %4 seconds after its time.")
              .arg(late.first(), late.last(), clockText)
              .arg(behind);
    qCWarning(logSchedule).noquote() << text;
    SharedHelpers::ShowMessage(text);
}
