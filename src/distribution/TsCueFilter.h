#pragma once

#include "media/OutputSender.h"

#include <QDateTime>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TsSegmenter;

// A push's MPEG-TS with the ad breaks' SCTE-35 cues in it, as the HLS carries
// them: the PMT declares the cue PID and each break's splice_insert goes out
// on it at once, timed at the break's start (or end) on the stream's clock.
// The stream starts at its first key frame. Runs on the sender's thread; the
// cues come from the UI thread.
class TsCueFilter : public OutputStreamFilter {
public:
    TsCueFilter();
    ~TsCueFilter() override;

    // The steady clock's ms at the stream's time 0 (the encoder's start).
    void setStreamZero(qint64 steadyMs) { m_zeroMs = steadyMs; }
    // A break starts at `steadyMs`, planned for `plannedSeconds`, or ends (plannedSeconds < 0).
    void cue(quint32 eventId, qint64 steadyMs, double plannedSeconds);

    void pass(const char* bytes, std::size_t size, QByteArray& out) override;

private:
    struct Cue {
        quint32 eventId;
        qint64 steadyMs;
        double plannedSeconds;
    };
    std::unique_ptr<TsSegmenter> m_segmenter;
    std::atomic<qint64> m_zeroMs { -1 };
    std::mutex m_mutex;
    std::vector<Cue> m_cues;
};
