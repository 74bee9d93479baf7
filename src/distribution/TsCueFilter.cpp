/*
 * Turns TsSegmenter into a pass-through filter: bytes go in, and the single endless segment is
 * emptied after each pass, now with the rewritten tables and cues. cue() only queues under the
 * mutex; pass() swaps the queue out and sends it.
 */
#include "TsCueFilter.h"

#include "Scte35Section.h"
#include "TsSegmenter.h"

#include <cmath>

namespace {
// One segment for the whole stream.
constexpr double Endless = 1e9;
}

TsCueFilter::TsCueFilter()
    : m_segmenter(std::make_unique<TsSegmenter>(Endless, 25, [](TsSegmenter::Segment&&) {}))
{
}

TsCueFilter::~TsCueFilter() = default;

void TsCueFilter::cue(quint32 eventId, qint64 steadyMs, double plannedSeconds)
{
    std::lock_guard lock(m_mutex);
    m_cues.push_back({ eventId, steadyMs, plannedSeconds });
}

void TsCueFilter::pass(const char* bytes, std::size_t size, QByteArray& out)
{
    m_segmenter->take(bytes, size);
    // Cues stay queued until both the first picture's PTS and the stream zero are known.
    if (m_segmenter->firstPts() >= 0 && m_zeroMs >= 0) {
        std::vector<Cue> cues;
        {
            std::lock_guard lock(m_mutex);
            cues.swap(m_cues);
        }
        for (const Cue& c : cues) {
            // With firstPts 126000, a cue 10000 ms after the zero gets 126000 + 900000 = 1026000.
            const std::int64_t pts = m_segmenter->firstPts() + (c.steadyMs - m_zeroMs) * Scte35Section::Clock / 1000;
            m_segmenter->sendSection(c.plannedSeconds >= 0
                    ? Scte35Section::breakStart(c.eventId, pts, std::llround(c.plannedSeconds * Scte35Section::Clock))
                    : Scte35Section::breakEnd(c.eventId, pts));
        }
    }
    out = m_segmenter->takeBytes();
}
