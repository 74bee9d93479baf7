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
#include "UiThreadWakes.h"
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
#include <QImage>
#include <QTemporaryDir>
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


struct AtRest {
    double cpuPercent = 0; // of one core, the whole process
    double threadsPercent = 0; // the watch's own threads
    double uiWakesPerSecond = 0;
};

// A still picture on air in the shown output window, at rest for `RestMs`
// after it settled, watched where `watched` as a session watches it: the
// looks, the sound meter wanted only while they run, the stall watch.
AtRest restOnAir(const QString& still, bool watched)
{
    constexpr int RestMs = 20000;
    auto* player = new CadmerPlayer(nullptr, true);
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player, QSize(1920, 1080));
    std::unique_ptr<OutputPeakMeter> meter;
    std::unique_ptr<StallWatch> stall;
    OutputWatch watch([&] { return meter ? meter->takePeakDb() : std::nullopt; });
    if (watched) {
        meter = std::make_unique<OutputPeakMeter>();
        watch.looking = [&](bool looking) { meter->setWanted(looking); };
        stall = std::make_unique<StallWatch>([] { return EventLoopWatchdog::heldMs(); });
        stall->setLimit(5);
        watch.watch(output);
    }
    player->Open(still, 0, 0, 0);
    player->Play();
    player->waitForMainFrame(5000);
    serveFor(3000);
    const ThreadCpu threads;
    const UiThreadWakes wakes;
    const CpuMeter cpu;
    serveFor(RestMs);
    AtRest figures;
    figures.cpuPercent = 100 * cpu.perSecond();
    const double seconds = cpu.clock.elapsed() / 1000.0;
    figures.uiWakesPerSecond = wakes.count() / seconds;
    const ThreadCpu now;
    figures.threadsPercent = 100
        * (now.namedSince(threads, OutputPeakMeter::ThreadName) + now.namedSince(threads, StallWatch::ThreadName))
        / seconds;
    watch.stop();
    player->Stop();
    output.hide();
    return figures;
}

// The watch at rest on a still, against the same rest unwatched in the same
// run (without, with, with, without), on a sound server of its own so that a
// meter that captured would have a sink to capture: the difference in
// percent of one core, the watch's own threads, and the UI thread's wakes.
void BM_OutputWatchAtRest(benchmark::State& state)
{
    QTemporaryDir media;
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    const QString still = media.filePath("still.png");
    picture.save(still);
    PrivateSoundServer sound;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    for (auto _ : state) {
        const AtRest without = restOnAir(still, false);
        const AtRest with = restOnAir(still, true);
        const AtRest again = restOnAir(still, true);
        const AtRest withoutAgain = restOnAir(still, false);
        const double bare = (without.cpuPercent + withoutAgain.cpuPercent) / 2;
        const double watched = (with.cpuPercent + again.cpuPercent) / 2;
        state.counters["program_cpu_pct"] = bare;
        state.counters["watched_cpu_pct"] = watched;
        state.counters["difference_pct_of_core"] = watched - bare;
        state.counters["watch_threads_pct_of_core"] = (with.threadsPercent + again.threadsPercent) / 2;
        state.counters["ui_wakes_per_s_without"] = (without.uiWakesPerSecond + withoutAgain.uiWakesPerSecond) / 2;
        state.counters["ui_wakes_per_s_watched"] = (with.uiWakesPerSecond + again.uiWakesPerSecond) / 2;
        state.counters["sound_server"] = sound.ready() ? 1 : 0;
    }
    MpvPlayer::setGlobalOptions({});
    StandingAlerts::instance().endAll();
}
BENCHMARK(BM_OutputWatchAtRest)->Iterations(1)->Unit(benchmark::kSecond);

}
