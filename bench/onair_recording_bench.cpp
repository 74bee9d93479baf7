// On air with a recording running against the same output without it: the
// 720x576 25 fps clip with sound played in real time through the program's
// output path (the on-air player control in a shown output window, its sound
// into the output sink on a sound server of the benchmark's own, looped to a
// null "speakers" sink), once alone and once while the output is recorded to
// a file with its sound, in the same run. The figures are the program's own
// CPU-seconds per second in each and their ratio, and beside them the
// encoder child's (ffmpeg's x264 and AAC), which runs as a process of its own.
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "support/PrivateSoundServer.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int SettleMs = 1000;

// A child's CPU-seconds so far, from /proc.
double childCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

struct Run {
    double program = 0; // CPU-seconds a second
    double encoder = 0;
    double fps = 0;
};

Run playOnAir(const QString& file, const QString& recording)
{
    auto* player = new CadmerPlayer(nullptr, true);
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player);
    QEventLoop playing;
    QObject::connect(player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
    player->Open(file, 0, 0, 0);
    player->Play();
    if (!recording.isEmpty()) player->StartRecording(recording, "", "");
    serveFor(SettleMs);
    const qint64 encoderPid = recording.isEmpty() ? 0 : player->outputEncoders()->recording()->processId();
    const double encoderCpu = childCpuSeconds(encoderPid);
    const quint64 composed = player->composedFrames();
    const CpuMeter meter;
    QTimer::singleShot(120000, &playing, &QEventLoop::quit);
    playing.exec();
    Run run;
    run.program = meter.perSecond();
    run.encoder = (childCpuSeconds(encoderPid) - encoderCpu) / (meter.clock.elapsed() / 1000.0);
    run.fps = (player->composedFrames() - composed) / (meter.clock.elapsed() / 1000.0);
    if (!recording.isEmpty()) player->outputEncoders()->recording()->finish(30000);
    output.hide();
    return run;
}

void BM_OnAirCpuWithRecording(benchmark::State& state)
{
    const QString file = onAirClip();
    MpvPlayer::setGlobalOptions({});
    const PrivateSoundServer sound;
    QTemporaryDir dir;
    for (auto _ : state) {
        const Run alone = playOnAir(file, {});
        const Run recorded = playOnAir(file, dir.filePath("air.ts"));
        state.counters["alone_cpu_s_per_s"] = alone.program;
        state.counters["recording_cpu_s_per_s"] = recorded.program;
        state.counters["ratio"] = alone.program > 0 ? recorded.program / alone.program : -1;
        state.counters["encoder_cpu_s_per_s"] = recorded.encoder;
        state.counters["alone_fps"] = alone.fps;
        state.counters["recording_fps"] = recorded.fps;
        state.counters["sound_server"] = sound.ready() ? 1 : 0;
    }
}
BENCHMARK(BM_OnAirCpuWithRecording)->Iterations(1)->Unit(benchmark::kSecond);

}
