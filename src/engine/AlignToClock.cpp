/*
 * Works out how many seconds the queue's first entry is late, then spends that lateness on one
 * entry after another until it is used up.
 */
#include "AlignToClock.h"

#include "PlayoutQueue.h"
#include "QueueFile.h"
#include "core/Settings.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/TimeText.h"

namespace {

// Seconds that record 1's start lies behind `now`; 0 or less when it is on time or early.
qint64 lateness(const QDateTime& scheduled, const QDateTime& now)
{
    if (scheduled.date() != TimeText::dayZero()) return scheduled.secsTo(TimeText::at(now.date(), now.time()));
    const qint64 clock = now.time().msecsSinceStartOfDay() / 1000;
    const qint64 start = scheduled.time().msecsSinceStartOfDay() / 1000;
    qint64 ahead = start - clock;
    // Just after midnight a late-evening start seems far ahead: at 00:10 a 23:50 start is 85200 s
    // ahead, over 21600, and becomes 1200 s late.
    if (ahead > 21600) ahead = -(clock + 86400 - start);
    return -ahead;
}

}

void DeletePowerOffVideos(const QDateTime& now)
{
    try {
        const QString path = QueueFile::currentPath();
        const int count = QueueFile::count(path);
        if (count == 0) return;
        qint64 late = lateness(TimeText::parse(QueueFile::read(path, 1).Time), now);
        // The count taken beforehand bounds the rounds, so a queue that is late throughout is not
        // read past its end.
        for (int round = 1; late > 0 && round <= count; ++round) {
            const PlaylistEntry top = QueueFile::read(path, 1);
            late -= top.Duration;
            if (late > 0) {
                PlayoutQueue::popLeading(1);
            } else {
                // late is 0 or less here: 100 s late into a 250 s entry leaves -150, so playing
                // begins at 100.
                Settings.run.PlayPosition = qint32(top.Duration + late);
                break;
            }
        }
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Setting Times DPOV") + Vb::Str(e.number()));
    }
}
