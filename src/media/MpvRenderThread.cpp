#include "MpvRenderThread.h"

#include "media/SharedFrames.h"

#include <chrono>
#include <mpv/render.h>
#include <pthread.h>
#include <sys/mman.h>

namespace {
// Frames in flight: the one shown, the one composed, and a few queued to the UI thread.
constexpr size_t MostBuffers = 6;
// How long a player rests before its spare buffers go: longer than any frame interval.
constexpr auto SpareLife = std::chrono::seconds(2);

// Frame rows aligned for mpv's fast conversion paths.
qsizetype alignedStride(int width) { return (qsizetype(width) * 4 + 63) / 64 * 64; }

// A frame buffer with aligned rows. Frames are opaque;
// mpv leaves the fourth byte of each pixel, the letterbox bands' too, unset,
// and the compositor takes them as opaque as it lays them (so mpv packs three
// bytes, not four, and no pass makes them opaque). Each is mapped on its own
// rather than taken from the heap, so that a buffer let go returns its memory
// to the system at once; the mapping's first bytes hold its length.
QImage alignedImage(QSize size)
{
    constexpr qsizetype Head = 64;
    const qsizetype stride = alignedStride(size.width());
    const size_t length = size_t(Head + stride * size.height());
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return QImage(size, QImage::Format_RGB32);
    *static_cast<size_t*>(mapping) = length;
    return QImage(static_cast<uchar*>(mapping) + Head, size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* p) { munmap(p, *static_cast<size_t*>(p)); }, mapping);
}
}

MpvRenderThread::MpvRenderThread(mpv_render_context* context, Sink sink, std::function<void()> fenceReached)
    : m_context(context)
    , m_sink(std::move(sink))
    , m_fenceReached(std::move(fenceReached))
    , m_thread([this] { run(); })
{
}

MpvRenderThread::~MpvRenderThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wakeUp.notify_one();
    m_thread.join();
}

void MpvRenderThread::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_wakeUp.notify_one();
}

void MpvRenderThread::setTargetSize(QSize size)
{
    std::lock_guard lock(m_mutex);
    m_size = size;
}

void MpvRenderThread::setShared(bool shared) { m_shared = shared; }

void MpvRenderThread::setGeneration(quint64 generation)
{
    std::lock_guard lock(m_mutex);
    m_generation = generation;
}

void MpvRenderThread::requestRedraw()
{
    {
        std::lock_guard lock(m_mutex);
        m_redraw = true;
    }
    m_wakeUp.notify_one();
}

void MpvRenderThread::requestFence()
{
    {
        std::lock_guard lock(m_mutex);
        m_fence = true;
    }
    m_wakeUp.notify_one();
}

void MpvRenderThread::run()
{
    // Named for profiles and the on-air benchmark, which give its share of the CPU.
    pthread_setname_np(pthread_self(), "player-render");
    const auto asked = [this] { return m_pending || m_redraw || m_fence || m_quit; };
    while (true) {
        std::unique_lock lock(m_mutex);
        // A player at rest (a still, a pause, a cued entry) keeps the frame on
        // show, not the frames in flight: once it has rested a while the
        // spare buffers go, each a whole picture.
        if ((m_buffers.size() > 1 || !m_loose.isNull()) && !m_wakeUp.wait_for(lock, SpareLife, asked)) {
            lock.unlock();
            releaseSpares();
            lock.lock();
        }
        m_wakeUp.wait(lock, asked);
        if (m_quit) return;
        const bool redrawAsked = std::exchange(m_redraw, false);
        const bool fence = std::exchange(m_fence, false);
        m_pending = false;
        const QSize size = m_size.isEmpty() ? QSize(16, 16) : m_size;
        const quint64 generation = m_generation;
        lock.unlock();

        const bool newFrame = mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME;
        if (newFrame || redrawAsked) renderFrame(size, generation, !newFrame || nextIsRedraw());
        if (fence) m_fenceReached();
    }
}

void MpvRenderThread::renderFrame(QSize size, quint64 generation, bool redraw)
{
    QImage& target = buffer(size);
    if (!renderInto(target)) return;
    m_sink({ target, generation, redraw });
}

// mpv draws the frame on its output again when it pauses at the end of a
// media, or when something that changes the picture changes while paused.
bool MpvRenderThread::nextIsRedraw() const
{
    mpv_render_frame_info info {};
    mpv_render_param param { MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info };
    return mpv_render_context_get_info(m_context, param) >= 0
        && (info.flags & (MPV_RENDER_FRAME_INFO_REDRAW | MPV_RENDER_FRAME_INFO_REPEAT));
}

void MpvRenderThread::releaseSpares()
{
    std::erase_if(m_buffers, [](const QImage& image) { return image.isDetached(); });
    m_loose = QImage();
}

// A buffer nobody else holds any more, so that it can be written.
QImage& MpvRenderThread::buffer(QSize size)
{
    for (QImage& image : m_buffers)
        if (image.isDetached() && image.size() == size) return image;
    for (QImage& image : m_buffers)
        if (image.isDetached()) return image = newBuffer(size);
    if (m_buffers.size() < MostBuffers) return m_buffers.emplace_back(newBuffer(size));
    // All taken (the UI thread is behind): this frame gets a buffer of its own.
    return m_loose = newBuffer(size);
}

QImage MpvRenderThread::newBuffer(QSize size) const
{
    if (m_shared) {
        QImage shared = SharedFrames::create(size, alignedStride(size.width()));
        if (!shared.isNull()) return shared;
    }
    return alignedImage(size);
}

bool MpvRenderThread::renderInto(QImage& target)
{
    int dimensions[2] = { target.width(), target.height() };
    size_t stride = target.bytesPerLine();
    int block = 0;
    mpv_render_param params[] = { { MPV_RENDER_PARAM_SW_SIZE, dimensions },
        { MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0") }, { MPV_RENDER_PARAM_SW_STRIDE, &stride },
        { MPV_RENDER_PARAM_SW_POINTER, target.bits() }, { MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    return mpv_render_context_render(m_context, params) >= 0;
}
