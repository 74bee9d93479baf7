#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct mpv_render_context;

// Renders one mpv player's frames on a thread of its own. mpv's video output
// waits for each frame to be rendered, and the player's core waits for the
// video output, so a renderer that also makes ordinary libmpv calls (as the
// UI thread does) stalls playback; here nothing but the render calls run.
class MpvRenderThread {
public:
    struct Frame {
        QImage image;
        quint64 generation = 0; // the generation set when it was rendered
        bool redraw = false; // the video frame shown before, drawn again
    };
    // Called on the render thread with each rendered frame.
    using Sink = std::function<void(const Frame&)>;

    // `fenceReached` is called on the render thread after a fence, once every
    // frame that mpv had handed over before it has gone to the sink.
    MpvRenderThread(mpv_render_context* context, Sink sink, std::function<void()> fenceReached);
    // Stops the thread; the context is freed afterwards by its owner.
    ~MpvRenderThread();

    // mpv's update callback: there is something to render or to process.
    void wake();
    void setTargetSize(QSize size);
    // Frames from now on are rendered into shared memory (SharedFrames) where the system gives it.
    void setShared(bool shared);
    // Frames rendered from now on carry `generation`.
    void setGeneration(quint64 generation);
    // Renders the frame on mpv's output again.
    void requestRedraw();
    // Asks for `fenceReached` after the frames in flight.
    void requestFence();

private:
    void run();
    void renderFrame(QSize size, quint64 generation, bool redraw);
    bool nextIsRedraw() const;
    QImage& buffer(QSize size);
    QImage newBuffer(QSize size) const;
    // Lets go of the buffers nobody else holds.
    void releaseSpares();
    bool renderInto(QImage& target);

    mpv_render_context* m_context;
    Sink m_sink;
    std::function<void()> m_fenceReached;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_pending = false;
    bool m_redraw = false;
    bool m_fence = false;
    bool m_quit = false;
    QSize m_size;
    quint64 m_generation = 0;
    std::atomic_bool m_shared { false };
    std::vector<QImage> m_buffers; // render thread only
    QImage m_loose;
    std::thread m_thread;
};
