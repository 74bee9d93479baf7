#pragma once

#include <QStringList>

class QTime;

// The one-second clock of a time-based session. Each tick takes the system
// clock's time of day again, so a hold of the whole machine or a clock set
// on leaves it behind by no more than the tick that was late.
class ScheduleClock {
public:
    void setFrom(const QTime& system);
    // One tick: the system clock's time; the new text.
    QString tick(const QTime& system);
    // "HH:MM:SS".
    QString text() const;

    // Seconds that a slot due at `slotTime` starts late at `clockText` (both
    // "HH:MM:SS" of one day); 0 when on time.
    static int secondsLate(const QString& slotTime, const QString& clockText);
    // Slots that one tick started (their times, in order) two seconds or
    // more behind their time are told in the log and to the operator, once
    // for the tick; a tick a second late is the timer's own jitter.
    static void reportLateStarts(const QStringList& slotTimes, const QString& clockText);

    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
