// The output on air against a bare player: the same 720x576 25 fps clip with
// sound played in real time once through the program's output path (the real
// player control in a shown output window at 720x576) and once through a bare
// libmpv player rendering each frame with mpv's software render API into a
// 720x576 buffer (the fairest bare player a machine without a GPU runs: it
// decodes, converts and scales as the output does, and shows nothing), in the
// same run. The figures are CPU-seconds per second of each and their ratio.
// Both play on the machine's sound device when it has one, else on mpv's null
// output.
#include "BarePlayer.h"
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"

#include <QEventLoop>
#include <QTimer>
#include <QFile>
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

// The program's output path: the player control in the output window, as on air.
double programCpuPerSecond(const QString& file, benchmark::State& state)
{
    auto* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player);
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

void BM_OnAirCpuAgainstBareMpv(benchmark::State& state)
{
    const QString file = onAirClip576();
    const auto sound = soundOptions();
    MpvPlayer::setGlobalOptions(sound);
    for (auto _ : state) {
        state.counters["load_1min"] = loadAverage();
        const double program = programCpuPerSecond(file, state);
        double bare = 0;
        quint64 bareFrames = 0;
        {
            BarePlayer player(QSize(OnAirWidth, OnAirHeight), sound);
            bare = player.play(file, SettleMs);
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
