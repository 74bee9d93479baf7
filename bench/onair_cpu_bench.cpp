// The output on air against a bare player: the same 25 fps clip with sound
// played in real time once through the program's output path (the real
// player control in a shown output window of the clip's size) and once
// through a bare libmpv player rendering each frame with mpv's software render
// API into a buffer of that size (the fairest bare player a machine without a
// GPU runs: it decodes and converts as the output does, and shows nothing), in
// the same run, at the shipped 720x576 and at 1920x1080, each twice. The
// figures are the CPU of each per frame shown (and per second) and their
// ratios, and each one's CPU per frame on its main thread, its render
// thread and the rest (mpv's own threads); the label names the window system
// the output showed on, and says so where that is not X11 with MIT-SHM, as
// on air. Both play on the machine's sound device when it has one, else on
// mpv's null output. The clip plays alone on the output, and
// again with the channel's logo over it (the third argument 1).
#include "BarePlayer.h"
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "ThreadCpu.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"
#include "media/XshmOutput.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// The first second (opening, first frames, the sound device starting) is left out of the figures.
constexpr int SettleMs = 1000;

// The sound output both players use: none named when the machine has a device (each picks it).
QList<std::pair<QByteArray, QByteArray>> soundOptions()
{
    if (MpvAudioOutput::driver() == "null") return { { "ao", "null" } };
    return {};
}

// The channel's logo: a white picture with a see-through half.
QImage channelLogo(QSize size)
{
    const double s = size.width() / 1920.0;
    QImage logo(qRound(200 * s), qRound(100 * s), QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::white);
    QPainter(&logo).fillRect(0, 0, logo.width() / 2, logo.height(), QColor(0, 0, 0, 0));
    return logo;
}

// The program's output path: the player control in the output window, as on
// air, with the channel's logo over the clip where `withLogo`.
PlayFigures playOnAir(const QString& file, QSize size, bool withLogo, benchmark::State& state)
{
    auto* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player, size);
    if (withLogo) {
        const int margin = qRound(40 * size.width() / 1920.0);
        player->SetPictureLayer(41, channelLogo(size), margin, margin, -1, 255, 0, 0);
    }
    // Nothing of the benchmark's own wakes the thread while the clip plays.
    QEventLoop playing;
    QObject::connect(player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
    player->Open(file, 0, 0, 0);
    player->Play();
    serveFor(SettleMs);
    const quint64 composed = player->composedFrames();
    const ThreadCpu threads;
    const CpuMeter meter;
    QTimer::singleShot(120000, &playing, &QEventLoop::quit);
    playing.exec();
    const PlayFigures played
        = playFigures(meter, threads, double(player->composedFrames() - composed), "player-render");
    const double dropped = double(player->mainVideoPlayer()->droppedFrames());
    state.counters["program_dropped"] = state.counters["program_dropped"].value + dropped;
    output.hide();
    return played;
}

void BM_OnAirCpuAgainstBareMpv(benchmark::State& state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const bool withLogo = state.range(2) == 1;
    const QString file = onAirClip(size);
    const auto sound = soundOptions();
    MpvPlayer::setGlobalOptions(sound);
    for (auto _ : state) {
        state.counters["load_1min"] = loadAverage();
        // In the order program, bare, bare, program: a load that changes over
        // the run weighs on both alike.
        const auto playBare = [&] { return BarePlayer(size, sound).play(file, SettleMs); };
        PlayFigures program = playOnAir(file, size, withLogo, state);
        PlayFigures bare = playBare();
        bare = bare + playBare();
        program = program + playOnAir(file, size, withLogo, state);
        state.counters["program_fps"] = program.frames / program.seconds;
        state.counters["program_cpu_s_per_s"] = program.cpuPerSecond;
        state.counters["bare_mpv_cpu_s_per_s"] = bare.cpuPerSecond;
        state.counters["ratio_per_s"] = bare.cpuPerSecond > 0 ? program.cpuPerSecond / bare.cpuPerSecond : -1;
        state.counters["program_cpu_ms_per_frame"] = program.cpuMsPerFrame();
        state.counters["bare_mpv_cpu_ms_per_frame"] = bare.cpuMsPerFrame();
        state.counters["ratio_per_frame"] = program.cpuMsPerFrame() / bare.cpuMsPerFrame();
        state.counters["bare_frames"] = bare.frames;
        state.counters["program_main_thread_ms_per_frame"] = program.msPerFrame(program.mainCpu);
        state.counters["program_render_ms_per_frame"] = program.msPerFrame(program.renderCpu);
        state.counters["program_rest_ms_per_frame"] = program.msPerFrame(program.restCpu);
        state.counters["bare_render_ms_per_frame"] = bare.msPerFrame(bare.renderCpu);
        state.counters["bare_main_thread_ms_per_frame"] = bare.msPerFrame(bare.mainCpu);
        state.counters["bare_rest_ms_per_frame"] = bare.msPerFrame(bare.restCpu);
        state.counters["sound_device"] = sound.isEmpty() ? 1 : 0;
        state.counters["load_1min_end"] = loadAverage();
        // On air frames go into the window through MIT-SHM: any other window system paints them.
        const QString platform = QGuiApplication::platformName();
        state.SetLabel(platform == QLatin1String("xcb") && XshmOutput::open()
                ? "xcb, MIT-SHM"
                : platform.toStdString() + ": not the on-air figure, which needs X11 with MIT-SHM (scripts/bench.sh starts a virtual X server)");
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_OnAirCpuAgainstBareMpv)
    ->Args({ 720, 576, 0 })
    ->Args({ 1920, 1080, 0 })
    ->Args({ 720, 576, 1 })
    ->Args({ 1920, 1080, 1 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}
