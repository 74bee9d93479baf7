#pragma once

#include "SubtitleFile.h"

#include <QList>
#include <mutex>

// The captions on the output's timeline (a steady clock's milliseconds): each
// entry's at the times its clip gives them, from its From point on and the
// time it went on air, cleared where it ends (its To point, or the next
// entry). Safe on any thread: the UI thread places them, the HLS reads them.
class CaptionTrack {
public:
    // An entry went on air at `onMs`, its clip played from
    // `fromMs` (to `tillMs` of the clip, 0: its end) with `captions` (none for
    // a clip without): what stood after `onMs` ends there.
    void entryOnAir(qint64 onMs, const QList<Caption>& captions, qint64 fromMs, qint64 tillMs);
    // Nothing stands from `atMs` on (the session's end, an entry without a clip).
    void clearFrom(qint64 atMs);

    // The captions that stand within [fromMs, toMs).
    QList<Caption> between(qint64 fromMs, qint64 toMs) const;
    // The caption standing at `atMs`, or an empty text.
    QString at(qint64 atMs) const;
    // Captions that ended before `beforeMs` are let go.
    void forget(qint64 beforeMs);

private:
    void clearFromLocked(qint64 atMs);

    mutable std::mutex m_mutex;
    QList<Caption> m_captions;
};
