#include "OutputSoundFeed.h"

#include "OutputEncoderPipe.h"
#include "OutputSound.h"
#include "OutputSoundSession.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pulse/error.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr int FrameBytes = OutputSoundFeed::Channels * 2;
// Blocks of 40 ms, one frame time at 25 a second, each placed by its capture time.
constexpr int BlockFrames = OutputSoundFeed::Rate / 25;
// The sound server hands the monitor's sound on in packets of a few
// milliseconds, as the loop to the speakers wants them; the thread takes
// them in one go after sleeping this long instead of waking for each (the
// recording waits for its sound that much longer, which costs it nothing).
constexpr int ReadPauseMs = 70;
// How long the sound server may take to start the record stream.
constexpr int ConnectMs = 3000;
// The captured blocks follow each other unchanged: the sound is its own
// clock. Where they belong by their capture times is told by the median of
// the last two seconds, which a passing hold-up does not move (a busy
// machine, the sound server settling as a player joins or leaves the sink);
// once that is more than a quarter of a frame off, after a gap in the capture
// or as the sound device's clock drifts from ours, the sound is put back in
// place with a little silence or a few samples left out.
constexpr qint64 ToleranceFrames = OutputSoundFeed::Rate / 100;
constexpr size_t PlacesKept = 2 * OutputSoundFeed::Rate / BlockFrames;
// How long after its end the sound still waits for the capture to bring it.
constexpr qint64 EndGraceMs = 150;
// A capture that stopped while the sink stands is tried again this often (a
// sink made again is read at once).
constexpr qint64 ReconnectEveryMs = 2000;

// A record stream on a main loop of its own, run by the capture thread only
// when it takes what has come.
class RecordStream {
public:
    RecordStream(const QByteArray& source, const pa_buffer_attr& attr)
    {
        if (!m_session.ready()) return;
        const pa_sample_spec format { PA_SAMPLE_S16LE, OutputSoundFeed::Rate, OutputSoundFeed::Channels };
        m_stream = pa_stream_new(m_session.context(), "Output recording", &format, nullptr);
        // The timing is asked for as the sound is taken too: the loop runs only then, so
        // answers to the automatic requests alone would wait for it and seem to have travelled long.
        const auto flags = pa_stream_flags_t(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (!m_stream || pa_stream_connect_record(m_stream, source.constData(), &attr, flags) < 0) return;
        m_ready = settle();
    }
    ~RecordStream()
    {
        if (!m_stream) return;
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    bool ready() const { return m_ready; }
    QByteArray why() const { return m_session.why(); }

    // Appends what has come to `samples`; false when the stream has failed.
    bool take(std::vector<char>& samples)
    {
        while (pa_mainloop_iterate(m_session.loop(), 0, nullptr) > 0) { }
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY) return false;
        if (pa_operation* timing = pa_stream_update_timing_info(m_stream, nullptr, nullptr)) {
            while (pa_operation_get_state(timing) == PA_OPERATION_RUNNING)
                if (pa_mainloop_iterate(m_session.loop(), 1, nullptr) < 0) break;
            pa_operation_unref(timing);
        }
        for (;;) {
            const void* data = nullptr;
            size_t size = 0;
            if (pa_stream_peek(m_stream, &data, &size) < 0) return false;
            if (size == 0) return true;
            // A hole in the stream comes without data and is left out: the sound's
            // place is told by its capture times, which fill a gap with silence.
            if (data) samples.insert(samples.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
            pa_stream_drop(m_stream);
        }
    }
    // How long ago the newest sound taken was captured, in microseconds.
    qint64 latencyUs() const
    {
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(m_stream, &latency, &negative) < 0) return 0;
        return negative ? -qint64(latency) : qint64(latency);
    }

private:
    // Waits for the stream to start; false when it failed or took too long.
    bool settle()
    {
        QElapsedTimer waited;
        waited.start();
        while (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_session.context()))
                || !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)) || waited.hasExpired(ConnectMs)
                || pa_mainloop_iterate(m_session.loop(), 0, nullptr) < 0)
                return false;
            if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    OutputSoundSession m_session;
    pa_stream* m_stream = nullptr;
    bool m_ready = false;
};
}

struct OutputSoundFeed::Capture : std::enable_shared_from_this<Capture> {
    Clock clock;
    quint64 sinkRead = 0; // the count of the sink last read or tried (OutputSound::sinksMade)
    int readFd = -1;
    int writeFd = -1;
    qint64 startedMs = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    qint64 endFrames = -1; // where the sound ends, once known
    std::atomic<qint64> written { 0 };
    bool placed = false; // the first block went where its capture time puts it
    std::deque<qint64> drifts; // of the blocks since, from those places, in frames

    ~Capture()
    {
        if (writeFd >= 0) ::close(writeFd);
        if (readFd >= 0) ::close(readFd);
    }

    // Frames from the start to the clock's now.
    qint64 framesAt(qint64 microseconds) const
    {
        return (microseconds - startedMs * 1000) * Rate / 1000000;
    }

    qint64 end()
    {
        std::lock_guard lock(mutex);
        return endFrames;
    }

    bool writeAll(const char* bytes, qsizetype size)
    {
        qsizetype done = 0;
        while (done < size) {
            pollfd p { writeFd, POLLOUT, 0 };
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::write(writeFd, bytes + done, size_t(size - done));
            if (n > 0) done += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        }
        return true;
    }

    // Writes `frames` of `samples` (silence when null), never beyond the end.
    bool put(const char* samples, qint64 frames)
    {
        const qint64 last = end();
        if (last >= 0) frames = std::min(frames, last - written);
        if (frames <= 0) return true;
        static const std::vector<char> silence(size_t(BlockFrames * FrameBytes), 0);
        while (frames > 0) {
            const qint64 n = samples ? frames : std::min<qint64>(frames, BlockFrames);
            if (!writeAll(samples ? samples : silence.data(), n * FrameBytes)) return false;
            written += n;
            frames -= n;
            if (samples) samples += n * FrameBytes;
        }
        return true;
    }

    // How far the recent blocks are from their places, once there are enough of them to tell.
    qint64 settledDrift() const
    {
        if (drifts.size() < PlacesKept / 2) return 0;
        std::vector<qint64> sorted(drifts.begin(), drifts.end());
        const auto middle = sorted.begin() + qsizetype(sorted.size() / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        return *middle;
    }

    // A captured block that belongs `at` frames into the stream: the first
    // goes there, the others follow it unless their places have moved.
    bool place(const char* samples, qint64 at, qint64 frames)
    {
        qint64 mend = at - written;
        if (placed) {
            drifts.push_back(mend);
            if (drifts.size() > PlacesKept) drifts.pop_front();
            mend = settledDrift();
            if (std::abs(mend) <= ToleranceFrames) mend = 0;
            else drifts.clear();
        }
        placed = true;
        if (mend > 0 && !put(nullptr, mend)) return false;
        if (mend < 0) {
            const qint64 late = std::min(frames, -mend);
            samples += late * FrameBytes;
            frames -= late;
        }
        return put(samples, frames);
    }

    bool silenceToNow() { return put(nullptr, framesAt(clock() * 1000) - written); }

    // The sink was made since it was last read: a new server's, or the first.
    bool sinkMadeAgain() const { return OutputSound::sinksMade() != sinkRead; }

    // Quietly when it is tried again: its failure was said.
    std::unique_ptr<RecordStream> connect(bool again = false)
    {
        sinkRead = OutputSound::sinksMade();
        const QByteArray source = OutputSound::monitorName();
        if (source.isEmpty()) return nullptr;
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
        attr.fragsize = BlockFrames * FrameBytes;
        auto stream = std::make_unique<RecordStream>(source, attr);
        if (stream->ready()) return stream;
        if (!again)
            qCWarning(logMpv).noquote()
                << "The output's sound cannot be read, the stream carries silence:" << stream->why();
        return nullptr;
    }

    // Places the whole blocks taken, the newest ending where the capture's delay puts it.
    bool placeTaken(std::vector<char>& samples, qint64 delayUs)
    {
        const qint64 blocks = qint64(samples.size()) / (BlockFrames * FrameBytes);
        if (blocks == 0) return true;
        const qint64 endsAt = framesAt(clock() * 1000 - delayUs)
            - (qint64(samples.size()) / FrameBytes - blocks * BlockFrames);
        bool ok = true;
        for (qint64 i = 0; i < blocks && ok; ++i)
            ok = place(samples.data() + i * BlockFrames * FrameBytes, endsAt - (blocks - i) * BlockFrames, BlockFrames);
        samples.erase(samples.begin(), samples.begin() + blocks * BlockFrames * FrameBytes);
        return ok;
    }

    // The capture started again; its first block goes where its capture time puts it.
    std::unique_ptr<RecordStream> reconnect(std::vector<char>& samples, qint64& nextTry)
    {
        nextTry = clock() + ReconnectEveryMs;
        std::unique_ptr<RecordStream> pulse = connect(true);
        if (!pulse) return nullptr;
        samples.clear();
        placed = false;
        drifts.clear();
        qCInfo(logMpv).noquote() << "The output's sound is back in the stream";
        return pulse;
    }

    void run()
    {
        OutputEncoderPipe::writeFromThisThread("encoder-sound");
        std::unique_ptr<RecordStream> pulse = connect();
        std::vector<char> samples;
        bool ok = true;
        qint64 nextTry = clock() + ReconnectEveryMs;
        while (ok) {
            const qint64 last = end();
            if (last >= 0 && (!pulse || written >= last)) break;
            if (last >= 0 && clock() > startedMs + last * 1000 / Rate + EndGraceMs) break;
            {
                // Once the end is known, the last of the sound is taken as it comes.
                std::unique_lock lock(mutex);
                wake.wait_for(lock, std::chrono::milliseconds(last >= 0 || !pulse ? 10 : ReadPauseMs),
                    [this, last] { return last < 0 && endFrames >= 0; });
            }
            if (!pulse) {
                ok = silenceToNow();
                if (ok && last < 0 && (sinkMadeAgain() || clock() >= nextTry)) pulse = reconnect(samples, nextTry);
                continue;
            }
            // The stream reads a sink that is gone with its server: the new one is read instead.
            if (last < 0 && sinkMadeAgain()) {
                pulse.reset();
                continue;
            }
            if (!pulse->take(samples)) {
                qCWarning(logMpv).noquote()
                    << "The output's sound stopped, the stream goes on in silence until it is back:"
                    << pulse->why();
                pulse.reset();
                nextTry = clock() + ReconnectEveryMs;
                continue;
            }
            ok = placeTaken(samples, pulse->latencyUs());
        }
        pulse.reset();
        const qint64 last = end();
        if (ok && last >= 0) put(nullptr, last - written);
        ::close(writeFd);
        writeFd = -1;
    }
};

OutputSoundFeed::OutputSoundFeed(Clock clock)
    : m_capture(std::make_shared<Capture>())
{
    m_capture->clock = std::move(clock);
}

OutputSoundFeed::~OutputSoundFeed() { letGo(m_capture->written); }

int OutputSoundFeed::open()
{
    const OutputEncoderPipe::Ends ends = OutputEncoderPipe::open();
    m_capture->readFd = ends.read;
    m_capture->writeFd = ends.write;
    ::fcntl(ends.write, F_SETFL, O_NONBLOCK);
    ::fcntl(ends.write, F_SETPIPE_SZ, 1 << 18);
    return ends.read;
}

void OutputSoundFeed::start(qint64 startedMs)
{
    ::close(m_capture->readFd);
    m_capture->readFd = -1;
    m_capture->startedMs = startedMs;
    m_capture->thread = std::thread([capture = m_capture] { capture->run(); });
}

void OutputSoundFeed::finish(qint64 frames)
{
    if (!m_capture->thread.joinable()) return;
    endAt(frames);
    m_capture->thread.join();
}

void OutputSoundFeed::letGo(qint64 frames)
{
    if (!m_capture->thread.joinable()) return;
    endAt(frames);
    m_capture->thread.detach();
}

void OutputSoundFeed::endAt(qint64 frames)
{
    {
        std::lock_guard lock(m_capture->mutex);
        if (m_capture->endFrames < 0) m_capture->endFrames = std::max<qint64>(frames, 0);
    }
    m_capture->wake.notify_one();
}

qint64 OutputSoundFeed::framesWritten() const { return m_capture->written; }
