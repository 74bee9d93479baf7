// The output on air against a bare player: the same 720x576 25 fps clip with
// sound played in real time once through the program's output path (the real
// player control in a shown output window at 720x576) and once through a bare
// libmpv player rendering each frame with mpv's software render API into a
// 720x576 buffer (the fairest bare player a machine without a GPU runs: it
// decodes, converts and scales as the output does, and shows nothing), in the
// same run. The figures are CPU-seconds per second of each and their ratio.
// Both play on the machine's sound device when it has one, else on mpv's null
// output.
#include "OutputAtRest.h"
#include "engine/frmPlay.h"
#include "platform/CadmerDouble.h"
#include "platform/CadmerPlayer.h"
#include "platform/FlashMovie.h"
#include "platform/MpvAudioOutput.h"
#include "platform/MpvPlayer.h"
#include "support/MediaClip.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int Width = 720;
constexpr int Height = 576;
// The first second (opening, first frames, the sound device starting) is left out of the figures.
constexpr int SettleMs = 1000;

// 30 s of moving picture with grain and a tone, made once and kept between runs.
QString clip576()
{
    const QString file = keptClipFolder() + "/onair-576p25-30s.mp4";
    makeClip(file, { "testsrc2=size=720x576:rate=25,noise=alls=12:allf=t+u", 30, true, "veryfast" });
    return file;
}

// The sound output both players use: none named when the machine has a device (each picks it).
QList<std::pair<QByteArray, QByteArray>> soundOptions()
{
    if (MpvAudioOutput::driver() == "null") return { { "ao", "null" } };
    return {};
}

double loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// CPU-seconds a second from its making on.
struct CpuMeter {
    double cpu = processCpuSeconds();
    QElapsedTimer clock;
    CpuMeter() { clock.start(); }
    double perSecond() const { return (processCpuSeconds() - cpu) / (clock.elapsed() / 1000.0); }
};

// The program's output path: the player control in the output window, as on air.
double programCpuPerSecond(const QString& file, benchmark::State& state)
{
    auto* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    // As the window's load does: the coming-up list waits until it is wanted.
    output.ShockwaveFlash1->Stop();
    output.resize(Width, Height);
    player->widget()->resize(Width, Height);
    output.show();
    // Nothing of the benchmark's own wakes the thread while the clip plays.
    QEventLoop playing;
    QObject::connect(player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
    player->Open(file, 0, 0, 0);
    player->Play();
    serveFor(SettleMs);
    const quint64 composed = player->composedFrames();
    const CpuMeter meter;
    QTimer::singleShot(120000, &playing, &QEventLoop::quit);
    playing.exec();
    const double perSecond = meter.perSecond();
    state.counters["program_fps"] = (player->composedFrames() - composed) / (meter.clock.elapsed() / 1000.0);
    state.counters["program_dropped"] = double(player->mainVideoPlayer()->droppedFrames());
    output.hide();
    return perSecond;
}

// A bare libmpv player: mpv's own threads decode and time the media; one
// thread renders each frame when mpv hands it over, into a 720x576 buffer.
class BarePlayer {
public:
    explicit BarePlayer(const QList<std::pair<QByteArray, QByteArray>>& options)
        : m_mpv(mpv_create())
    {
        for (const auto& [name, value] : options)
            mpv_set_option_string(m_mpv, name.constData(), value.constData());
        mpv_set_option_string(m_mpv, "vo", "libmpv");
        mpv_set_option_string(m_mpv, "config", "no");
        mpv_set_option_string(m_mpv, "terminal", "no");
        mpv_initialize(m_mpv);
        mpv_render_param params[] = { { MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW) },
            { MPV_RENDER_PARAM_INVALID, nullptr } };
        mpv_render_context_create(&m_render, m_mpv, params);
        mpv_render_context_set_update_callback(m_render, &BarePlayer::updated, this);
        m_thread = std::thread([this] { renderLoop(); });
    }
    ~BarePlayer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
        mpv_render_context_free(m_render);
        mpv_terminate_destroy(m_mpv);
    }

    // Plays `file` from its start; returns the CPU-seconds a second from the
    // end of the settling time to the end of the media.
    double play(const QString& file)
    {
        const QByteArray path = file.toUtf8();
        const char* command[] = { "loadfile", path.constData(), nullptr };
        mpv_command(m_mpv, command);
        waitForEnd(SettleMs / 1000.0);
        const CpuMeter meter;
        waitForEnd(120);
        return meter.perSecond();
    }
    quint64 frames() const { return m_frames; }

private:
    static void updated(void* self)
    {
        auto* player = static_cast<BarePlayer*>(self);
        {
            std::lock_guard lock(player->m_mutex);
            player->m_pending = true;
        }
        player->m_wake.notify_one();
    }

    // Serves mpv's events for up to `seconds`; true at the end of the media.
    bool waitForEnd(double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            const mpv_event* event = mpv_wait_event(m_mpv, seconds - clock.elapsed() / 1000.0);
            if (event->event_id == MPV_EVENT_END_FILE) return true;
        }
        return false;
    }

    void renderLoop()
    {
        std::vector<uchar> buffer(size_t(Width) * Height * 4);
        int size[2] = { Width, Height };
        size_t stride = Width * 4;
        mpv_render_param params[] = { { MPV_RENDER_PARAM_SW_SIZE, size },
            { MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0") }, { MPV_RENDER_PARAM_SW_STRIDE, &stride },
            { MPV_RENDER_PARAM_SW_POINTER, buffer.data() }, { MPV_RENDER_PARAM_INVALID, nullptr } };
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_pending || m_quit; });
            if (m_quit) return;
            m_pending = false;
            lock.unlock();
            if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
                mpv_render_context_render(m_render, params);
                ++m_frames;
            }
        }
    }

    mpv_handle* m_mpv;
    mpv_render_context* m_render = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_quit = false;
    std::atomic<quint64> m_frames { 0 };
    std::thread m_thread;
};

void BM_OnAirCpuAgainstBareMpv(benchmark::State& state)
{
    const QString file = clip576();
    const auto sound = soundOptions();
    MpvPlayer::setGlobalOptions(sound);
    for (auto _ : state) {
        state.counters["load_1min"] = loadAverage();
        const double program = programCpuPerSecond(file, state);
        double bare = 0;
        quint64 bareFrames = 0;
        {
            BarePlayer player(sound);
            bare = player.play(file);
            bareFrames = player.frames();
        }
        state.counters["program_cpu_s_per_s"] = program;
        state.counters["bare_mpv_cpu_s_per_s"] = bare;
        state.counters["ratio"] = bare > 0 ? program / bare : -1;
        state.counters["bare_frames"] = double(bareFrames);
        state.counters["sound_device"] = sound.isEmpty() ? 1 : 0;
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_OnAirCpuAgainstBareMpv)->Iterations(1)->Unit(benchmark::kSecond);

}
