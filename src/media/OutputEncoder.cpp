#include "OutputEncoder.h"

#include "OutputEncoderPipe.h"
#include "OutputSender.h"
#include "OutputSoundFeed.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// How long a child that has lost its input may take to close its stream.
constexpr int EndingMs = 10000;
// A picture that comes within this many frame times of the next free one
// takes it: a video's pictures keep their pace through the capture's jitter.
constexpr double SteadyFrames = 0.55;
// A picture reaches the encoder up to this many frame times after it was
// shown (the UI thread held up on a busy machine) and still takes its own.
constexpr int LateFrames = 4;
}

// The frames on their way to the child's standard input: a few buffers that
// go round between the UI thread, which fills them, and the writer thread,
// which hands them to the pipe, each as many times as it has frame times.
// The pipe takes the buffers' pages as they are, without copying them (the
// child's read copies them out), so a buffer handed over stays untouched
// until the child has read past it; only then does it go back to be filled.
// The thread holds the writer too, so that one let go drains on its own.
struct OutputEncoder::Writer : std::enable_shared_from_this<Writer> {
    struct Frame {
        char* bytes;
        qint64 times = 1;
    };
    struct Handed {
        char* bytes;
        quint64 endsAt; // the pipe's byte count after it
    };
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    int readFd = -1;
    int writeFd = -1;
    size_t frameBytes = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<char, Free>> buffers;
    std::deque<Frame> queue; // the front one is being written
    std::deque<Handed> handed; // in the pipe, perhaps not read yet; the last written at the back
    std::vector<char*> spare;
    std::atomic<quint64> written { 0 }; // bytes handed to the pipe
    bool copying = false; // the pipe cannot take pages: plain writes
    bool stopping = false; // stop now, whatever is queued
    bool draining = false; // stop once the queue is written
    std::atomic<bool> broken { false };

    ~Writer()
    {
        if (thread.joinable()) stop(false);
        if (writeFd >= 0) ::close(writeFd);
        if (readFd >= 0) ::close(readFd);
    }

    void open(qsizetype bytes)
    {
        const OutputEncoderPipe::Ends ends = OutputEncoderPipe::open();
        readFd = ends.read;
        writeFd = ends.write;
        ::fcntl(writeFd, F_SETFL, O_NONBLOCK);
        // Fewer, larger hand-overs per frame where the system allows it.
        ::fcntl(writeFd, F_SETPIPE_SZ, 1 << 20);
        frameBytes = size_t(bytes);
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t allocated = (frameBytes + page - 1) / page * page;
        for (int i = 0; i < Buffers; ++i) {
            auto buffer = std::unique_ptr<char, Free>(static_cast<char*>(std::aligned_alloc(page, allocated)));
            if (!buffer) throw std::bad_alloc();
            std::memset(buffer.get(), 0, allocated);
            spare.push_back(buffer.get());
            buffers.push_back(std::move(buffer));
        }
        thread = std::thread([self = shared_from_this()] { self->run(); });
    }

    // The buffers the child has read past go back to be filled; under the lock.
    void reclaim()
    {
        if (handed.empty()) return;
        // The count before the pipe's: a hand-over between them only makes the guess safer.
        const quint64 before = written;
        int waiting = 0;
        if (::ioctl(writeFd, FIONREAD, &waiting) != 0) return;
        const quint64 read = before > quint64(waiting) ? before - quint64(waiting) : 0;
        while (!handed.empty() && handed.front().endsAt <= read) {
            spare.push_back(handed.front().bytes);
            handed.pop_front();
        }
    }

    // A free buffer, or none when all are queued or still in the pipe.
    char* take()
    {
        std::lock_guard lock(mutex);
        if (stopping || draining || broken) return nullptr;
        if (spare.empty()) reclaim();
        if (spare.empty()) return nullptr;
        char* buffer = spare.back();
        spare.pop_back();
        return buffer;
    }

    void put(char* buffer, qint64 times)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back({ buffer, times });
        }
        wake.notify_one();
    }

    // The frame handed over last stands `times` more frame times: the one still
    // queued, or with none queued the buffer written last (black before any).
    bool repeatLast(qint64 times)
    {
        {
            std::lock_guard lock(mutex);
            if (stopping || broken) return false;
            if (!queue.empty()) {
                queue.back().times += times;
            } else if (!handed.empty()) {
                // Handed over again as it is: its pages are not touched.
                queue.push_back({ handed.back().bytes, times });
                handed.pop_back();
            } else {
                if (spare.empty()) return false;
                queue.push_back({ spare.back(), times });
                spare.pop_back();
            }
        }
        wake.notify_one();
        return true;
    }

    void stop(bool drain)
    {
        {
            std::lock_guard lock(mutex);
            if (drain)
                draining = true;
            else
                stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
        if (writeFd >= 0) {
            ::close(writeFd);
            writeFd = -1;
        }
    }

    // Writes what is queued without anyone waiting; the input closes after it.
    void letGo()
    {
        {
            std::lock_guard lock(mutex);
            draining = true;
        }
        wake.notify_one();
        thread.detach();
    }

    // Hands the pages over, or copies them where the pipe cannot take pages.
    ssize_t handOver(const char* bytes, size_t size)
    {
        if (!copying) {
            iovec part { const_cast<char*>(bytes), size };
            const ssize_t n = ::vmsplice(writeFd, &part, 1, SPLICE_F_NONBLOCK);
            if (n >= 0 || (errno != EINVAL && errno != ENOSYS)) return n;
            copying = true;
        }
        return ::write(writeFd, bytes, size);
    }

    bool writeAll(const char* bytes)
    {
        size_t done = 0;
        while (done < frameBytes) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return false;
            }
            const ssize_t n = handOver(bytes + done, frameBytes - done);
            if (n > 0) {
                done += size_t(n);
                written += quint64(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            // The pipe is full: wait for the child to take some, looking in on the stop now and then.
            pollfd p { writeFd, POLLOUT, 0 };
            ::poll(&p, 1, 100);
        }
        return true;
    }

    void run()
    {
        OutputEncoderPipe::writeFromThisThread("encoder-frames");
        for (;;) {
            const char* frame;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || draining || !queue.empty(); });
                if (stopping || queue.empty()) return;
                frame = queue.front().bytes;
            }
            if (!writeAll(frame)) {
                broken = true;
                return;
            }
            std::lock_guard lock(mutex);
            if (--queue.front().times > 0) continue;
            handed.push_back({ queue.front().bytes, written });
            queue.pop_front();
            reclaim();
        }
    }
};

OutputEncoder::OutputEncoder(OutputTarget target, QSize frameSize, int framesPerSecond, QObject* parent)
    : QObject(parent)
    , m_target(std::move(target))
    , m_frameSize(frameSize)
    , m_framesPerSecond(framesPerSecond > 0 ? framesPerSecond : 25)
    , m_clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    })
{
}

void OutputEncoder::setClock(Clock clock) { m_clock = std::move(clock); }

double OutputEncoder::frameTimeAt(qint64 ms) const
{
    return double(std::max<qint64>(0, ms - m_startedMs)) * m_framesPerSecond / 1000;
}

double OutputEncoder::frameTimeOfNow() const { return frameTimeAt(m_clock()); }

qint64 OutputEncoder::slotOfNewPicture(double now) const
{
    const qint64 next = qint64(m_fed);
    if (m_fed == 0 || now > next + SteadyFrames) return std::max(next, qint64(std::llround(now)));
    return now < next - SteadyFrames ? -1 : next;
}

OutputEncoder::~OutputEncoder()
{
    if (m_writer) {
        fillToNow();
        m_writer->letGo();
        m_writer.reset();
    }
    if (m_sound) m_sound->letGo(soundFrames());
    if (!m_process) return;
    disconnect(m_process, nullptr, this, nullptr);
    if (m_process->state() == QProcess::NotRunning) {
        delete m_process;
        return;
    }
    // The child ends its stream on its own now that its input is closed.
    QProcess* child = m_process;
    child->setParent(QCoreApplication::instance());
    connect(child, &QProcess::finished, child, &QObject::deleteLater);
    QTimer::singleShot(EndingMs, child, [child] { child->kill(); });
}

void OutputEncoder::start()
{
    const qsizetype frameBytes = qsizetype(m_frameSize.width()) * m_frameSize.height() * 4;
    m_writer = std::make_shared<Writer>();
    m_writer->open(frameBytes);
    int sound = -1;
    int output = -1;
    if (m_target.kind != OutputTarget::Kind::Camera) {
        m_sound = std::make_unique<OutputSoundFeed>(m_clock);
        sound = m_sound->open();
    }
    if (m_target.kind == OutputTarget::Kind::File || m_target.kind == OutputTarget::Kind::Push) {
        m_sender = std::make_unique<OutputSender>(m_target.url, OutputTargets::shown(m_target));
        if (m_filter) m_sender->setFilter(m_filter);
        output = m_sender->open();
    }
    m_process = new QProcess;
    m_process->setProgram(QStringLiteral("ffmpeg"));
    m_process->setArguments(OutputTargets::encoderArguments(m_target, m_frameSize, m_framesPerSecond));
    m_process->setStandardInputFile(QProcess::nullDevice());
    const int input = m_writer->readFd;
    const std::vector<int> ownOutputs = m_target.outputDescriptors;
    m_process->setChildProcessModifier([input, sound, output, ownOutputs] {
        // The own outputs step aside first: the standard descriptors and the sound take their places.
        int aside[8];
        const size_t count = std::min<size_t>(ownOutputs.size(), std::size(aside));
        for (size_t i = 0; i < count; ++i) aside[i] = ::fcntl(ownOutputs[i], F_DUPFD_CLOEXEC, 64);
        ::dup2(input, STDIN_FILENO);
        if (output >= 0) ::dup2(output, STDOUT_FILENO);
        // A descriptor already in its place keeps it, open across exec.
        if (sound == OutputTargets::SoundInput)
            ::fcntl(sound, F_SETFD, 0);
        else if (sound >= 0)
            ::dup2(sound, OutputTargets::SoundInput);
        for (size_t i = 0; i < count; ++i) ::dup2(aside[i], OutputTargets::FirstOwnOutput + int(i));
    });
    if (m_target.kind == OutputTarget::Kind::Server)
        connect(m_process, &QProcess::readyReadStandardOutput, this,
            [this] { emit streamData(m_process->readAllStandardOutput()); });
    else
        m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardError, this, &OutputEncoder::readErrors);
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit)
            qCWarning(logPlatform).noquote() << "encoder to" << OutputTargets::shown(m_target) << "ended with" << code;
    });
    m_process->start();
    m_startedMs = m_clock();
    if (!m_process->waitForStarted(5000)) {
        const QString why = m_process->errorString();
        m_writer->stop(false);
        m_writer.reset();
        m_sound.reset();
        m_sender.reset();
        raiseError(Err::FileNotFound, QStringLiteral("The encoder could not start: ") + why);
    }
    // The child holds its own copies of the pipes' ends now.
    ::close(m_writer->readFd);
    m_writer->readFd = -1;
    if (m_sound) m_sound->start(m_startedMs);
    if (m_sender) m_sender->start();
    qCInfo(logPlatform).noquote() << "encoder" << m_process->processId() << "to" << OutputTargets::shown(m_target);
}

bool OutputEncoder::feed(const QImage& frame, qint64 shownMs)
{
    if (!m_writer || frame.size() != m_frameSize) {
        ++m_dropped;
        return false;
    }
    const qint64 now = m_clock();
    const bool recent
        = shownMs >= 0 && shownMs <= now && (now - shownMs) * m_framesPerSecond < LateFrames * 1000;
    const double shownAt = frameTimeAt(recent ? shownMs : now);
    const qint64 slot = slotOfNewPicture(shownAt);
    if (slot < 0) return true; // its frame time has a picture already
    // The picture before stands until this one's frame time.
    repeatLastUntil(slot);
    char* buffer = m_writer->take();
    if (!buffer) {
        // The encoder lags: the picture before stands for this one, and no time is lost.
        repeatLastUntil(slot + 1);
        ++m_dropped;
        return false;
    }
    const QImage& source
        = frame.format() == QImage::Format_ARGB32_Premultiplied || frame.format() == QImage::Format_RGB32
        ? frame
        : frame.convertToFormat(QImage::Format_RGB32);
    const qsizetype row = qsizetype(m_frameSize.width()) * 4;
    char* out = buffer;
    for (int y = 0; y < m_frameSize.height(); ++y)
        std::memcpy(out + y * row, source.constScanLine(y), size_t(row));
    m_writer->put(buffer, 1);
    ++m_fed;
    return true;
}

void OutputEncoder::repeatLastUntil(qint64 frames)
{
    const qint64 times = frames - qint64(m_fed);
    if (times > 0 && m_writer && m_writer->repeatLast(times)) m_fed += quint64(times);
}

void OutputEncoder::keepTime() { repeatLastUntil(qint64(frameTimeOfNow()) - LateFrames); }

// The last picture lasts to the end, so the stream is as long as the time it ran.
void OutputEncoder::fillToNow() { repeatLastUntil(std::llround(frameTimeOfNow())); }

qint64 OutputEncoder::soundFrames() const
{
    return qint64(m_fed) * OutputSoundFeed::Rate / m_framesPerSecond;
}

bool OutputEncoder::finish(int timeoutMs)
{
    m_finished = true;
    QElapsedTimer took;
    took.start();
    if (m_writer) fillToNow();
    // The input drains beside this thread, which reads a server's stream
    // meanwhile: a child that cannot write its stream stops reading. The
    // sound ends with the last picture.
    auto closing = std::async(
        std::launch::async, [writer = std::move(m_writer), sound = m_sound.get(), frames = soundFrames()] {
            if (writer) writer->stop(true);
            if (sound) sound->finish(frames);
        });
    const bool serving = m_process && m_target.kind == OutputTarget::Kind::Server;
    while (closing.wait_for(std::chrono::milliseconds(serving ? 0 : 10)) != std::future_status::ready) {
        if (m_process && took.hasExpired(timeoutMs)) m_process->kill();
        if (serving) m_process->waitForReadyRead(10);
    }
    const bool ended
        = !m_process || m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeoutMs);
    return ended && (!m_sender || m_sender->finish(std::max<int>(0, timeoutMs - int(took.elapsed()))));
}

qint64 OutputEncoder::processId() const { return m_process ? m_process->processId() : 0; }

bool OutputEncoder::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

bool OutputEncoder::sending() const { return m_sender && m_sender->connected() && running(); }

void OutputEncoder::readErrors()
{
    const QByteArray text = m_process->readAllStandardError().trimmed();
    if (!text.isEmpty()) qCWarning(logPlatform).noquote() << "encoder:" << QString::fromLocal8Bit(text);
}
