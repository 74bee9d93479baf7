// What the HLS costs on air at 1920x1080: the 25 fps clip with grain and a
// tone played in real time through the program's output path (the on-air
// player control in a shown output window, its sound into the output sink on
// a sound server of the benchmark's own), alone, with a recording, with the
// HLS of one 1080p rendition and with the default ladder (1080p:5000 and
// 540p:1500), in the same run. The figures: the program's CPU-seconds a
// second, the encoder child's beside them, the frames composed a second and
// the pictures the HLS encoder could not take, and the UI thread's hand-over
// of each frame to the encoders (mean and longest).
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "distribution/HlsOutput.h"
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

constexpr QSize FullHd(1920, 1080);
constexpr int SettleMs = 1000;

double childCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

enum class Mode { Alone, Recording, OneRendition, Ladder };

struct Run {
    double program = 0;
    double encoder = 0;
    double fps = 0;
    double dropped = 0;
    double meanFeedUs = 0;
    double longestFeedUs = 0;
};

Run playOnAir(const QString& file, Mode mode, const QString& folder)
{
    auto* player = new CadmerPlayer(nullptr, true);
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player, FullHd);
    QEventLoop playing;
    QObject::connect(player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
    player->Open(file, 0, 0, 0);
    player->Play();
    std::unique_ptr<HlsOutput> hls;
    OutputEncoder* encoder = nullptr;
    if (mode == Mode::Recording) {
        player->StartRecording(folder + "/air.ts", "", "");
        encoder = player->outputEncoders()->recording();
    } else if (mode != Mode::Alone) {
        const QString ladder = mode == Mode::Ladder ? QStringLiteral("1080p:5000,540p:1500") : QStringLiteral("1080p:5000");
        hls = std::make_unique<HlsOutput>(HlsOutput::Setup { folder + "/hls", 4, 10, ladder }, nullptr);
        hls->start(player->encoders());
        encoder = hls->encoder();
    }
    serveFor(SettleMs);
    const qint64 pid = encoder ? encoder->processId() : 0;
    const double encoderCpu = childCpuSeconds(pid);
    const quint64 composed = player->composedFrames();
    const quint64 dropped = encoder ? encoder->framesDropped() : 0;
    const CpuMeter meter;
    QTimer::singleShot(120000, &playing, &QEventLoop::quit);
    playing.exec();
    const double seconds = meter.clock.elapsed() / 1000.0;
    Run run;
    run.program = meter.perSecond();
    run.encoder = (childCpuSeconds(pid) - encoderCpu) / seconds;
    run.fps = double(player->composedFrames() - composed) / seconds;
    run.dropped = encoder ? double(encoder->framesDropped() - dropped) : 0;
    if (OutputEncoders* encoders = player->outputEncoders()) {
        run.meanFeedUs = encoders->meanFeedMicroseconds();
        run.longestFeedUs = double(encoders->longestFeedMicroseconds());
    }
    if (mode == Mode::Recording) player->outputEncoders()->recording()->finish(30000);
    if (hls) hls->finish(30000);
    output.hide();
    return run;
}

void BM_OnAirCpuWithHls(benchmark::State& state)
{
    const QString file = onAirClip(FullHd);
    MpvPlayer::setGlobalOptions({});
    const PrivateSoundServer sound;
    QTemporaryDir dir;
    for (auto _ : state) {
        const Run alone = playOnAir(file, Mode::Alone, dir.path());
        const Run recording = playOnAir(file, Mode::Recording, dir.path());
        const Run one = playOnAir(file, Mode::OneRendition, dir.path());
        const Run ladder = playOnAir(file, Mode::Ladder, dir.path());
        state.counters["alone_cpu_s_per_s"] = alone.program;
        state.counters["recording_cpu_s_per_s"] = recording.program;
        state.counters["hls1080_cpu_s_per_s"] = one.program;
        state.counters["ladder_cpu_s_per_s"] = ladder.program;
        state.counters["recording_encoder_cpu_s_per_s"] = recording.encoder;
        state.counters["hls1080_encoder_cpu_s_per_s"] = one.encoder;
        state.counters["ladder_encoder_cpu_s_per_s"] = ladder.encoder;
        state.counters["alone_fps"] = alone.fps;
        state.counters["ladder_fps"] = ladder.fps;
        state.counters["hls1080_dropped"] = one.dropped;
        state.counters["ladder_dropped"] = ladder.dropped;
        state.counters["ladder_feed_mean_us"] = ladder.meanFeedUs;
        state.counters["ladder_feed_longest_us"] = ladder.longestFeedUs;
        state.counters["recording_feed_mean_us"] = recording.meanFeedUs;
        state.counters["recording_dropped"] = recording.dropped;
        state.counters["recording_fps"] = recording.fps;
        state.counters["hls1080_fps"] = one.fps;
        state.counters["load_average"] = loadAverage();
        state.counters["sound_server"] = sound.ready() ? 1 : 0;
    }
}
BENCHMARK(BM_OnAirCpuWithHls)->Iterations(1)->Unit(benchmark::kSecond);

}
