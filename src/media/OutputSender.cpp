/*
 * Copies a child's output from a pipe to a libavformat target on a detached thread. open() makes
 * the pipe and hands out the write end for the child, then start() drops the program's copy of
 * that end and begins sending. The copying runs until the pipe ends or the target fails, and
 * finish() waits for that moment. The state lives in a shared Channel, so the thread can outlast
 * the sender object.
 */
#include "OutputSender.h"

#include "OutputEncoderPipe.h"
#include "platform/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavformat/avio.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

// Held by the sender and its threads together, and freed with the last of them. The mutex guards
// `done`, while the two atomic flags are read without it. A descriptor of -1 is one already closed
// or not yet made.
struct OutputSender::Channel {
    QString url;
    QString shown;
    int readFd = -1;
    int writeFd = -1;
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    // Set when nobody waits any more: a target that hangs is given up.
    std::atomic<bool> abandoned { false };
    std::atomic<bool> connected { false };
    std::shared_ptr<OutputStreamFilter> filter;

    ~Channel()
    {
        if (readFd >= 0) ::close(readFd);
        if (writeFd >= 0) ::close(writeFd);
    }

    // libavformat asks this while it blocks; a nonzero answer makes the blocked call give up with
    // an error.
    static int interrupted(void* self) { return static_cast<Channel*>(self)->abandoned ? 1 : 0; }

    static QString why(int error)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(error, text, sizeof text);
        return QString::fromUtf8(text);
    }

    void send()
    {
        static std::once_flag network;
        std::call_once(network, [] { avformat_network_init(); });
        AVIOContext* target = nullptr;
        const AVIOInterruptCB interrupt { &Channel::interrupted, this };
        const int opened = avio_open2(&target, url.toUtf8().constData(), AVIO_FLAG_WRITE, &interrupt, nullptr);
        if (opened < 0) {
            qCWarning(logPlatform).noquote() << "The stream to" << shown << "cannot open:" << why(opened);
        } else {
            qCInfo(logPlatform).noquote() << "streaming to" << shown;
            connected = true;
            std::vector<unsigned char> buffer(1 << 16);
            QByteArray filtered;
            for (;;) {
                const ssize_t n = ::read(readFd, buffer.data(), buffer.size());
                // A signal merely interrupts the read, so it is tried again. Zero means that the
                // child closed its output.
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                if (filter) {
                    filtered.clear();
                    filter->pass(reinterpret_cast<const char*>(buffer.data()), size_t(n), filtered);
                    avio_write(target, reinterpret_cast<const unsigned char*>(filtered.constData()), int(filtered.size()));
                } else {
                    avio_write(target, buffer.data(), int(n));
                }
                // avio_write() returns nothing and buffers, so a failure shows up here, possibly
                // some blocks after the bytes that met it.
                if (target->error < 0) {
                    qCWarning(logPlatform).noquote() << "The stream to" << shown << "broke:" << why(target->error);
                    break;
                }
            }
            connected = false;
            // Closing flushes what is still buffered and may block, which is why `done` is set
            // only afterwards.
            avio_closep(&target);
        }
        // The encoder sees its output close and ends.
        ::close(readFd);
        // Keeps the destructor from closing this number again, when it might already belong to
        // another file.
        readFd = -1;
        std::lock_guard lock(mutex);
        // Also reached after a failed open or a broken stream, so finish() tells that the sending
        // ended, not that it succeeded.
        done = true;
        doneChanged.notify_all();
    }
};

OutputSender::OutputSender(QString url, QString shown)
    : m_channel(std::make_shared<Channel>())
{
    m_channel->url = std::move(url);
    m_channel->shown = std::move(shown);
}

OutputSender::~OutputSender()
{
    // A target that never takes the stream's end is given up with the encoder.
    std::thread([channel = m_channel] {
        std::unique_lock lock(channel->mutex);
        if (!channel->doneChanged.wait_for(lock, std::chrono::seconds(10), [&] { return channel->done; }))
            channel->abandoned = true;
    }).detach();
}

// Belongs before start(), as the sending thread reads the pointer without a lock.
void OutputSender::setFilter(std::shared_ptr<OutputStreamFilter> filter) { m_channel->filter = std::move(filter); }

int OutputSender::open()
{
    const OutputEncoderPipe::Ends ends = OutputEncoderPipe::open();
    m_channel->readFd = ends.read;
    m_channel->writeFd = ends.write;
    return ends.write;
}

// To be called once the child holds its own write end. While a copy stayed open here, the read
// would never see the stream end.
void OutputSender::start()
{
    ::close(m_channel->writeFd);
    m_channel->writeFd = -1;
    std::thread([channel = m_channel] {
        pthread_setname_np(pthread_self(), "encoder-send");
        channel->send();
    }).detach();
}

bool OutputSender::connected() const { return m_channel->connected; }

bool OutputSender::finish(int timeoutMs)
{
    std::unique_lock lock(m_channel->mutex);
    return m_channel->doneChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_channel->done; });
}
