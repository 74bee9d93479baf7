/*
 * Measures the sound peak on a thread of its own, which opens a session, records the sink's
 * monitor until that fails or is no longer wanted, and tries again after a pause. The mutex guards
 * the flags, the peak and the session pointer that the callers share with the thread. The thread
 * can be waiting in two places, so stopping or unwanting it wakes both: the session's loop by
 * wakeUp(), the pause by m_wake.
 */
#include "OutputPeakMeter.h"

#include "media/OutputSound.h"
#include "media/OutputSoundSession.h"

#include <QByteArray>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

namespace {
// No sink (no sound server yet), or a stream that failed: looked at again this often.
constexpr int RetryMs = 2000;
// Below this a peak counts as none at all.
constexpr double FloorDb = -200;
}

// The thread starts here and uses the other members at once, so m_thread must stay the last one
// declared.
OutputPeakMeter::OutputPeakMeter()
    : m_thread([this] { run(); })
{
}

OutputPeakMeter::~OutputPeakMeter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Woken under the lock, as run() clears the pointer under it before the session is
        // destroyed.
        if (m_session) m_session->wakeUp();
    }
    m_wake.notify_all();
    m_thread.join();
}

std::optional<double> OutputPeakMeter::takePeakDb()
{
    std::lock_guard lock(m_mutex);
    const std::optional<float> peak = std::exchange(m_peak, std::nullopt);
    if (!peak) return std::nullopt;
    // Full scale, 1.0, gives 0 dB, 0.5 about -6 and 0.001 gives -60; zero has no logarithm and
    // gets the floor.
    return *peak > 0 ? std::max(FloorDb, 20 * std::log10(double(*peak))) : FloorDb;
}

void OutputPeakMeter::setWanted(bool wanted)
{
    {
        std::lock_guard lock(m_mutex);
        if (wanted == m_wanted) return;
        m_wanted = wanted;
        // A peak from before the change must not be taken for one of the new stretch.
        m_peak.reset();
        if (!wanted && m_session) m_session->wakeUp();
    }
    m_wake.notify_all();
}

bool OutputPeakMeter::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop || !m_wanted; });
    // Unwanted, it waits without a timer until it is wanted again.
    m_wake.wait(lock, [this] { return m_stop || m_wanted; });
    return !m_stop;
}

void OutputPeakMeter::run()
{
    pthread_setname_np(pthread_self(), ThreadName);
    // Each `continue` below goes to the loop's condition, so it pauses before the next try.
    do {
        {
            std::lock_guard lock(m_mutex);
            if (!m_wanted) continue;
        }
        const QByteArray source = OutputSound::monitorName();
        if (source.isEmpty() || !OutputSoundSession::mayAnswer()) continue;
        OutputSoundSession session;
        if (!session.ready()) continue;
        {
            std::lock_guard lock(m_mutex);
            // A stop that came before the session was published found nothing to wake, so it is
            // checked under the same lock.
            if (m_stop) return;
            m_session = &session;
        }
        measure(session, source.constData());
        // Declared after the session, the lock is released before the session is destroyed, and
        // before pause() takes the mutex itself.
        std::lock_guard lock(m_mutex);
        m_session = nullptr;
    } while (pause(RetryMs));
}

void OutputPeakMeter::measure(OutputSoundSession& session, const char* source)
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, PeaksPerSecond, 1 };
    pa_stream* stream = pa_stream_new(session.context(), "Output watch", &format, nullptr);
    if (!stream) return;
    pa_buffer_attr attr {};
    attr.maxlength = uint32_t(-1);
    // One float per fragment makes the server deliver each peak by itself instead of gathering
    // many.
    attr.fragsize = sizeof(float);
    const auto flags = pa_stream_flags_t(PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream, source, &attr, flags) == 0) {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stop || !m_wanted) break;
            }
            // Blocks until the server has something or wakeUp() is called; the flags are then read
            // again above.
            if (pa_mainloop_iterate(session.loop(), 1, nullptr) < 0) break;
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (!PA_STREAM_IS_GOOD(state) || !session.connected()) break;
            if (state != PA_STREAM_READY) continue;
            const void* data = nullptr;
            size_t size = 0;
            while (pa_stream_peek(stream, &data, &size) == 0 && size > 0) {
                // A hole comes without data: nothing was measured there.
                if (data) {
                    const auto* peaks = static_cast<const float*>(data);
                    float highest = 0;
                    for (size_t i = 0; i < size / sizeof(float); ++i)
                        highest = std::max(highest, std::fabs(peaks[i]));
                    std::lock_guard lock(m_mutex);
                    // Keeps the highest until takePeakDb() fetches it, however many peaks arrive
                    // between.
                    m_peak = std::max(m_peak.value_or(0.0F), highest);
                }
                // A hole must be dropped as well, or the next peek would return it again.
                pa_stream_drop(stream);
            }
        }
        pa_stream_disconnect(stream);
    }
    pa_stream_unref(stream);
}
