/*
 * Moves each entry's captions from clip time to output time and answers what stands at a moment or
 * in a span. An entry first cuts off what stood from its start on, so captions of successive
 * entries do not overlap. The public methods lock the mutex and clearFromLocked expects it held,
 * since locking it twice would hang.
 */
#include "CaptionTrack.h"

#include <algorithm>
#include <limits>

void CaptionTrack::clearFromLocked(qint64 atMs)
{
    // What is left after this starts before atMs, so the shortened end still lies after the start.
    m_captions.removeIf([atMs](const Caption& c) { return c.startMs >= atMs; });
    for (Caption& c : m_captions) c.endMs = std::min(c.endMs, atMs);
}

void CaptionTrack::clearFrom(qint64 atMs)
{
    std::lock_guard lock(m_mutex);
    clearFromLocked(atMs);
}

void CaptionTrack::entryOnAir(qint64 onMs, const QList<Caption>& captions, qint64 fromMs, qint64 tillMs)
{
    std::lock_guard lock(m_mutex);
    clearFromLocked(onMs);
    const qint64 endsAt = tillMs > fromMs ? onMs + (tillMs - fromMs) : std::numeric_limits<qint64>::max();
    for (const Caption& c : captions) {
        // On air at 10000 from 5000 to 8000, a caption of 4000 to 6000 stands from 10000 to 11000,
        // and none goes past 13000.
        const qint64 start = std::max(onMs, onMs + c.startMs - fromMs);
        const qint64 end = std::min(endsAt, onMs + c.endMs - fromMs);
        if (end > start) m_captions.append({ start, end, c.text });
    }
}

QList<Caption> CaptionTrack::between(qint64 fromMs, qint64 toMs) const
{
    std::lock_guard lock(m_mutex);
    QList<Caption> standing;
    for (const Caption& c : m_captions)
        if (c.endMs > fromMs && c.startMs < toMs) standing.append(c);
    return standing;
}

QString CaptionTrack::at(qint64 atMs) const
{
    std::lock_guard lock(m_mutex);
    for (const Caption& c : m_captions)
        if (c.startMs <= atMs && atMs < c.endMs) return c.text;
    return {};
}

void CaptionTrack::forget(qint64 beforeMs)
{
    std::lock_guard lock(m_mutex);
    m_captions.removeIf([beforeMs](const Caption& c) { return c.endMs < beforeMs; });
}
