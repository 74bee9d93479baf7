#include "OutputSoundFeed.h"

#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr int FrameBytes = OutputSoundFeed::Channels * 2;
// Blocks of 40 ms, one frame time at 25 a second: the capture's own delay.
// The thread wakes for each; smaller blocks cost more than they would give.
constexpr int BlockFrames = OutputSoundFeed::Rate / 25;
// The sound server hands the monitor's sound on in packets of a few
// milliseconds; between reads the thread sleeps this long.
constexpr int ReadPauseMs = 30;
// The captured blocks follow each other unchanged: the sound is its own
// clock. Where they belong by their capture times is told by the median of
// the last two seconds, which a passing hold-up does not move (a busy
// machine, the sound server settling as a player joins or leaves the sink);
// once that is more than a quarter of a frame off, after a gap in the capture
// or as the sound device's clock drifts from ours, the sound is put back in
// place with a little silence or a few samples left out.
constexpr qint64 ToleranceFrames = OutputSoundFeed::Rate / 100;
constexpr size_t PlacesKept = 2 * OutputSoundFeed::Rate / BlockFrames;
// The output's players render each picture ahead of its time, and the
// sink's monitor hands its blocks on after theirs: measured against the
// pictures on this path, the sound reaches us this much after the picture it
// belongs to, and goes that much earlier into the stream.
constexpr qint64 SoundLagMs = 25;
// How long after its end the sound still waits for the capture to bring it.
constexpr qint64 EndGraceMs = 150;
}

struct OutputSoundFeed::Capture : std::enable_shared_from_this<Capture> {
    QByteArray source;
    Clock clock;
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

    pa_simple* connect()
    {
        if (source.isEmpty()) return nullptr;
        const pa_sample_spec spec { PA_SAMPLE_S16LE, Rate, Channels };
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
        attr.fragsize = BlockFrames * FrameBytes;
        int error = 0;
        pa_simple* pulse = pa_simple_new(nullptr, "Pellior 3", PA_STREAM_RECORD, source.constData(),
            "Output recording", &spec, nullptr, &attr, &error);
        if (!pulse)
            qCWarning(logMpv).noquote() << "The output's sound cannot be read, the stream carries silence:"
                                        << pa_strerror(error);
        return pulse;
    }

    void run()
    {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        pthread_setname_np(pthread_self(), "encoder-sound");
        pa_simple* pulse = connect();
        std::vector<char> block(size_t(BlockFrames * FrameBytes));
        bool ok = true;
        while (ok) {
            const qint64 last = end();
            if (last >= 0 && (!pulse || written >= last)) break;
            if (last >= 0 && clock() > startedMs + last * 1000 / Rate + EndGraceMs) break;
            if (!pulse) {
                ok = silenceToNow();
                std::unique_lock lock(mutex);
                wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return endFrames >= 0; });
                continue;
            }
            // Most of a block comes in while the thread sleeps, so the read
            // waits only for its last packets instead of waking for each.
            if (last < 0) {
                std::unique_lock lock(mutex);
                wake.wait_for(lock, std::chrono::milliseconds(ReadPauseMs), [this] { return endFrames >= 0; });
            }
            int error = 0;
            if (pa_simple_read(pulse, block.data(), block.size(), &error) < 0) {
                qCWarning(logMpv).noquote() << "The output's sound stopped, the stream goes on in silence:"
                                            << pa_strerror(error);
                pa_simple_free(pulse);
                pulse = nullptr;
                continue;
            }
            const pa_usec_t delay = pa_simple_get_latency(pulse, &error);
            const qint64 endsAt = framesAt(clock() * 1000 - qint64(delay) - SoundLagMs * 1000);
            ok = place(block.data(), endsAt - BlockFrames, BlockFrames);
        }
        if (pulse) pa_simple_free(pulse);
        const qint64 last = end();
        if (ok && last >= 0) put(nullptr, last - written);
        ::close(writeFd);
        writeFd = -1;
    }
};

OutputSoundFeed::OutputSoundFeed(QByteArray source, Clock clock)
    : m_capture(std::make_shared<Capture>())
{
    m_capture->source = std::move(source);
    m_capture->clock = std::move(clock);
}

OutputSoundFeed::~OutputSoundFeed() { letGo(m_capture->written); }

int OutputSoundFeed::open()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) raiseError(Err::FileNotFound, QStringLiteral("No pipe for the encoder"));
    m_capture->readFd = fds[0];
    m_capture->writeFd = fds[1];
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 18);
    return fds[0];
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
