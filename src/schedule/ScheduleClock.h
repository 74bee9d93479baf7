#pragma once

#include <QString>

class QTime;

// The one-second software clock of a time-based session. It keeps its own
// counters, set from the system clock at the start (or on a click) and pulled
// to it once a minute, when the system clock shows second 28.
class ScheduleClock {
public:
    void setFrom(const QTime& system);
    // One tick: a second on, the snap at second 28, the carries; the new text.
    QString tick(const QTime& system);
    // "HH:MM:SS".
    QString text() const;

    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
