#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

struct mpv_handle;
struct mpv_render_context;
struct CpuMeter;
class ThreadCpu;

// What a player used playing a media: CPU-seconds a second, over `seconds`
// in which it showed `frames`; and the CPU-seconds of the whole play on the
// main thread, on the thread that renders the frames, and on the rest: mpv's
// own threads (decoding, reading the file, the sound, the timing, and the
// conversion where mpv's worker threads share it; the decoder's end with the
// media) and any other.
struct PlayFigures {
    double cpuPerSecond = 0;
    double frames = 0;
    double seconds = 0;
    double mainCpu = 0;
    double renderCpu = 0;
    double restCpu = 0;
    double cpuMsPerFrame() const { return msPerFrame(cpuPerSecond * seconds); }
    double msPerFrame(double cpuSeconds) const { return frames > 0 ? 1000 * cpuSeconds / frames : -1; }
    // Both plays together.
    PlayFigures operator+(const PlayFigures& other) const
    {
        const double together = seconds + other.seconds;
        return { together > 0 ? (cpuPerSecond * seconds + other.cpuPerSecond * other.seconds) / together : 0,
            frames + other.frames, together, mainCpu + other.mainCpu, renderCpu + other.renderCpu,
            restCpu + other.restCpu };
    }
};

// The figures of a play measured by `meter` and `threads` since its start,
// in which `frames` were shown; its frames rendered on threads named `renderThread`.
PlayFigures playFigures(const CpuMeter& meter, const ThreadCpu& threads, double frames, const QByteArray& renderThread);

// A bare libmpv player, the reference for the output's CPU: mpv's own threads
// decode and time the media; one thread renders each frame when mpv hands it
// over, into a buffer of the output's size, and shows nothing.
class BarePlayer {
public:
    BarePlayer(QSize size, const QList<std::pair<QByteArray, QByteArray>>& options);
    ~BarePlayer();

    // Plays `file` from its start; measures from `settleMs` on to the end of the media.
    PlayFigures play(const QString& file, int settleMs);
    // Shows the still `picture`; returns the CPU-seconds a second over
    // `measureMs` after `settleMs`.
    double rest(const QString& picture, int settleMs, int measureMs);
    quint64 frames() const { return m_frames; }

private:
    static void updated(void* self);
    void load(const QString& file);
    // Serves mpv's events for up to `seconds`; true at the end of the media.
    bool waitForEnd(double seconds);
    void renderLoop();

    QSize m_size;
    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_quit = false;
    std::atomic<quint64> m_frames { 0 };
    std::thread m_thread;
};
