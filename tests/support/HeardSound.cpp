#include "HeardSound.h"

#include "media/OutputSoundSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <pulse/pulseaudio.h>
#include <thread>
#include <vector>

namespace {
constexpr int Rate = 48000;
constexpr int FrameBytes = 4; // stereo 16-bit
}

double HeardSound::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each read tells where the stream's first sample lies: the sound taken so
// far ended `latency` ago. A read that comes late says the same, only less
// exactly; the median of all is kept.
struct HeardSound::Catch {
    QByteArray source;
    std::thread thread;
    std::atomic<bool> stopping { false };
    std::atomic<int> state { 0 }; // 1 reading, -1 failed
    std::vector<qint16> mono;
    std::vector<double> starts;

    void take(pa_stream* stream)
    {
        const void* data = nullptr;
        size_t size = 0;
        while (pa_stream_peek(stream, &data, &size) >= 0 && size > 0) {
            const auto* samples = static_cast<const qint16*>(data);
            for (size_t i = 0; data && i + 1 < size / 2; i += 2)
                mono.push_back(qint16((samples[i] + samples[i + 1]) / 2));
            if (!data) mono.insert(mono.end(), size / FrameBytes, 0);
            pa_stream_drop(stream);
        }
        pa_usec_t latency = 0;
        int negative = 0;
        if (mono.empty() || pa_stream_get_latency(stream, &latency, &negative) < 0) return;
        const double delay = (negative ? -1.0 : 1.0) * double(latency) / 1e6;
        starts.push_back(HeardSound::now() - delay - double(mono.size()) / Rate);
    }

    void run()
    {
        OutputSoundSession session;
        pa_stream* stream = nullptr;
        if (session.ready()) {
            const pa_sample_spec format { PA_SAMPLE_S16LE, Rate, 2 };
            stream = pa_stream_new(session.context(), "Heard sound", &format, nullptr);
            pa_buffer_attr attr;
            attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
            attr.fragsize = Rate / 100 * FrameBytes;
            const auto flags = pa_stream_flags_t(
                PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
            if (stream && pa_stream_connect_record(stream, source.constData(), &attr, flags) < 0) {
                pa_stream_unref(stream);
                stream = nullptr;
            }
        }
        const double since = HeardSound::now();
        while (stream && !stopping && (state == 1 || HeardSound::now() - since < 5)) {
            pa_mainloop_prepare(session.loop(), 20000);
            pa_mainloop_poll(session.loop());
            pa_mainloop_dispatch(session.loop());
            const pa_stream_state_t now = pa_stream_get_state(stream);
            if (!PA_STREAM_IS_GOOD(now)) break;
            if (now != PA_STREAM_READY) continue;
            state = 1;
            take(stream);
        }
        if (state != 1) state = -1;
        if (!stream) return;
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
};

HeardSound::HeardSound(const QByteArray& source)
    : m_catch(std::make_shared<Catch>())
{
    m_catch->source = source;
    m_catch->thread = std::thread([c = m_catch] { c->run(); });
    while (m_catch->state == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

HeardSound::~HeardSound() { stop(); }

bool HeardSound::ready() const { return m_catch->state == 1; }

HeardSound::Take HeardSound::stop()
{
    m_catch->stopping = true;
    if (m_catch->thread.joinable()) m_catch->thread.join();
    Take take;
    take.mono = QVector<qint16>(m_catch->mono.begin(), m_catch->mono.end());
    std::vector<double> starts = m_catch->starts;
    if (!starts.empty()) {
        std::nth_element(starts.begin(), starts.begin() + qsizetype(starts.size() / 2), starts.end());
        take.start = starts[starts.size() / 2];
    }
    return take;
}
