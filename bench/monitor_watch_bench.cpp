// The watch on the output on air beside the same output without it, in the
// same run: the 25 fps clip with sound through the real player control in a
// shown output window, at 720x576 and 1920x1080, played without the watch,
// with it twice, and without it again (a load that changes over the run
// weighs on both alike). The watch is what a session runs: the frame
// samples and the looks on the UI thread, the sound peaks from the output
// sink's monitor (on a sound server of the benchmark's own, into which the
// players play) and the stall watch's thread. The figures are the process's
// CPU each way and their difference in percent of one core, and the watch's
// own work: a frame sample and a look timed over many rounds, at the rate
// they run on air, with its two threads' CPU.
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "ThreadCpu.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "monitor/FrameSample.h"
#include "monitor/OutputPeakMeter.h"
#include "monitor/OutputWatch.h"
#include "monitor/StallWatch.h"
#include "monitor/StandingAlerts.h"
#include "support/PrivateSoundServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int SettleMs = 1000;
constexpr double PlaySeconds = 13;

struct Watched {
    double cpuPercent = 0; // of one core, the whole process
    double threadsPercent = 0; // the watch's own threads
    double sampleUs = 0;
    double lookUs = 0;
};

// Plays `PlaySeconds` of the clip on air, watched where `watched`.
Watched playOnAir(const QString& file, QSize size, bool watched)
{
    auto* player = new CadmerPlayer(nullptr, true);
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player, size);
    std::unique_ptr<OutputPeakMeter> meter;
    std::unique_ptr<StallWatch> stall;
    OutputWatch watch([&] { return meter ? meter->takePeakDb() : std::nullopt; });
    if (watched) {
        meter = std::make_unique<OutputPeakMeter>();
        stall = std::make_unique<StallWatch>([] { return EventLoopWatchdog::heldMs(); });
        stall->setLimit(5);
        watch.watch(output);
    }
    QEventLoop playing;
    QObject::connect(player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
    player->Open(file, 0, PlaySeconds, 0);
    player->Play();
    serveFor(SettleMs);
    Watched figures;
    // The watch's own work timed on the clip as it plays, before the CPU is counted.
    if (watched) {
        const QImage frame = player->shownMainPlayer() ? player->shownMainPlayer()->frame() : QImage();
        constexpr int Rounds = 500;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Rounds; ++i)
            benchmark::DoNotOptimize(FrameSample::of(frame));
        figures.sampleUs = double(clock.nsecsElapsed()) / 1000 / Rounds;
        clock.restart();
        for (int i = 0; i < Rounds; ++i)
            watch.look();
        figures.lookUs = double(clock.nsecsElapsed()) / 1000 / Rounds;
    }
    const ThreadCpu threads;
    const CpuMeter cpu;
    QTimer::singleShot(60000, &playing, &QEventLoop::quit);
    playing.exec();
    figures.cpuPercent = 100 * cpu.perSecond();
    const ThreadCpu now;
    const double seconds = cpu.clock.elapsed() / 1000.0;
    figures.threadsPercent = 100
        * (now.namedSince(threads, OutputPeakMeter::ThreadName) + now.namedSince(threads, StallWatch::ThreadName))
        / seconds;
    watch.stop();
    output.hide();
    return figures;
}

void BM_OutputWatchOnAir(benchmark::State& state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const QString file = onAirClip(size);
    PrivateSoundServer sound;
    for (auto _ : state) {
        const Watched without = playOnAir(file, size, false);
        Watched with = playOnAir(file, size, true);
        const Watched again = playOnAir(file, size, true);
        const Watched withoutAgain = playOnAir(file, size, false);
        const double bare = (without.cpuPercent + withoutAgain.cpuPercent) / 2;
        const double watched = (with.cpuPercent + again.cpuPercent) / 2;
        state.counters["program_cpu_pct"] = bare;
        state.counters["watched_cpu_pct"] = watched;
        state.counters["difference_pct_of_core"] = watched - bare;
        const double sampleUs = (with.sampleUs + again.sampleUs) / 2;
        const double lookUs = (with.lookUs + again.lookUs) / 2;
        const double threads = (with.threadsPercent + again.threadsPercent) / 2;
        state.counters["sample_us"] = sampleUs;
        state.counters["look_us"] = lookUs;
        state.counters["watch_threads_pct_of_core"] = threads;
        // Samples at most 1000 / SampleEveryMs a second, looks 1000 / LookEveryMs.
        state.counters["watch_own_pct_of_core"] = threads
            + 100e-6 * (sampleUs * 1000 / OutputWatch::SampleEveryMs + lookUs * 1000 / OutputWatch::LookEveryMs);
        state.counters["sound_server"] = sound.ready() ? 1 : 0;
        state.SetLabel(sound.ready() ? "peaks from a sound server of its own" : "no sound server: no peaks measured");
    }
    StandingAlerts::instance().endAll();
}
BENCHMARK(BM_OutputWatchOnAir)->Args({ 720, 576 })->Args({ 1920, 1080 })->Iterations(1)->Unit(benchmark::kSecond);

}
