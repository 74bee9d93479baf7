#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class OutputSoundSession;

// The output's sound after the mix, as its sink's monitor carries it: the
// sound server hands on only the peak of each tenth of a second (its own peak
// detection), read on a thread of its own, so the watch costs a few
// wakeups a second, and none while no peaks are wanted. It follows the sink
// when the server goes and comes back.
class OutputPeakMeter {
public:
    OutputPeakMeter();
    ~OutputPeakMeter();
    OutputPeakMeter(const OutputPeakMeter&) = delete;
    OutputPeakMeter& operator=(const OutputPeakMeter&) = delete;

    // The highest peak in dBFS since the last call; none when no sound was
    // measured meanwhile (no sound server, no sink, nothing flowing).
    std::optional<double> takePeakDb();
    // Whether peaks are wanted now: while they are not (the output at rest,
    // unwatched), the sink's monitor is not captured at all.
    void setWanted(bool wanted);

    static constexpr int PeaksPerSecond = 10;
    static constexpr const char* ThreadName = "peak meter";

private:
    void run();
    // Measures from `source` until the stream fails or the meter stops.
    void measure(OutputSoundSession& session, const char* source);
    // Waits `ms` or until the meter stops; false once it stops.
    bool pause(int ms);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_wanted = true;
    OutputSoundSession* m_session = nullptr;
    std::optional<float> m_peak;
    std::thread m_thread;
};
