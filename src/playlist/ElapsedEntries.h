#pragma once

#include <QList>

// What a calibrated start drops: the entries whose whole length the time
// since the programmed start has used up, and where the first kept entry
// starts.
namespace ElapsedEntries {

struct Walk {
    int elapsed = 0; // entries from the top that have run to their end
    bool allElapsed = false; // every entry has: the queue ends empty
    qint32 playPosition = 0; // the second of the first kept entry to start at
};

// `durations` of the entries in queue order, `seconds` since the programmed
// start. An entry lasting exactly the remaining time stays, at its end.
Walk walk(const QList<double>& durations, double seconds);

}
