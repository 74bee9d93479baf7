// Time-based playout figures: the slot tick over a full day file, the
// session start part-way into a day, and the output while the video
// squeezes back on the real player control at 1080p50.
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "media/MpvPlayer.h"
#include "schedule/DayFile.h"
#include "schedule/ScheduleOutput.h"
#include "schedule/SchedulePaths.h"
#include "schedule/SqueezeAnimation.h"
#include "schedule/TimeBasedSchedule.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

struct NullOutput : ScheduleOutput {
    void playCurrentList() override { }
    void startLive() override { }
    void liveMinutesStarted() override { }
    void sessionGoesLive() override { }
    void playFillers(int) override { }
    void fillerFolderChanged(int) override { }
    void adBreakStarted(long long) override { }
    void adBreakEnded() override { }
};

const QDate Day(2026, 12, 17);

// C:\Pellior3 with today's day file filled in every slot: a movie list on
// the hour, ad lists in between, and the lists themselves.
struct FullDay {
    QTemporaryDir dir;
    FullDay()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        for (const char* folder : { "playlists/movies", "playlists/ads", "PlayLogs", "temp", "AdRef" })
            QDir().mkpath(dir.path() + "/drives/C/Pellior3/" + folder);
        StartUp::resetShared();
        App.DataFolder = "C:\\Pellior3";
        Settings.playout.TimeBasedPlayout = 1;
        QList<PlaylistEntry> movie, ads;
        for (int i = 0; i < 40; ++i) {
            PlaylistEntry e;
            e.Time = "12:00:00";
            e.File = QString("Clip%1.mpg").arg(i);
            e.Duration = 90;
            e.To = 90;
            e.CAT = 1;
            movie << e;
            if (i < 6) {
                e.CAT = 11;
                e.Duration = e.To = 20;
                ads << e;
            }
        }
        PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\Hour.ref", movie);
        PlaylistFile::write("C:\\Pellior3\\playlists\\ads\\Break.ref", ads);
        QList<DayScheduleSlot> day;
        for (int n = 0; n < DayFile::SlotsADay; ++n) {
            DayScheduleSlot slot;
            slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString("HH:mm:ss");
            if (n % 12 == 0) {
                slot.MovieTrack = "Hour.ref";
                slot.MovDur = 3600;
            } else {
                slot.AdTrack = "Break.ref";
                slot.AdDurn = 120;
            }
            slot.FillerNo = 10;
            day << slot;
        }
        day << DayScheduleSlot {};
        DayFile::write(SchedulePaths::dayFile(Day), day);
    }
    ~FullDay() { FileWriteQueue::drain(); }
};

// One second of the schedule clock over a full day file: no slot due
// (range 0), or an ad slot parking a movie list (range 1).
void BM_SlotTickFullDay(benchmark::State& state)
{
    FullDay world;
    NullOutput output;
    TimeBasedSchedule schedule(output);
    const bool firing = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        schedule.start("20:00:00");
        schedule.tick("20:00:00", QDateTime(Day, QTime(20, 0, 0)));
        state.ResumeTiming();
        const QTime at = firing ? QTime(20, 5, 0) : QTime(20, 0, 1);
        schedule.tick(at.toString("HH:mm:ss"), QDateTime(Day, at));
    }
}
BENCHMARK(BM_SlotTickFullDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What to start with at Start Play, 37 minutes into a movie hour with an ad
// break running: the day read, the list copied and cut.
void BM_SessionStart(benchmark::State& state)
{
    FullDay world;
    NullOutput output;
    TimeBasedSchedule schedule(output);
    for (auto _ : state)
        schedule.TBFindWhattoStartWith(QDateTime(Day, QTime(20, 36, 10)));
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMillisecond);

// The squeeze of a 1080p50 clip on the real player, walked over output
// frames in real time: video frames dropped by the player and skipped by the
// compositor meanwhile, frames painted against the video's, and the longest
// gap of a 10 ms timer on the UI thread.
void BM_SqueezeAt1080p50(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString clip = dir.path() + "/clip.mp4";
    makeClip(clip, { "testsrc2=size=1920x1080:rate=50", 40, false });
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    CadmerPlayer player;
    player.widget()->resize(1920, 1080);
    player.widget()->show();
    player.Open(clip, 0, 0, 0);
    player.Play();
    if (!player.waitForMainFrame(10000)) {
        state.SkipWithError("the clip did not play");
        return;
    }
    MpvPlayer* main = player.mainVideoPlayer();

    QElapsedTimer ticks;
    qint64 lastTick = -1, longestTick = 0;
    QTimer tenMs;
    tenMs.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tenMs, &QTimer::timeout, [&] {
        const qint64 now = ticks.elapsed();
        if (lastTick >= 0) longestTick = std::max(longestTick, now - lastTick);
        lastTick = now;
    });
    const auto serve = [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    };
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        serve();

    double dropped = 0, skipped = 0, video = 0, painted = 0, worstTick = 0;
    for (auto _ : state) {
        SqueezeAnimation animation;
        const SqueezeSequence sequence = SqueezeSequence::squeeze(1920, 1080, QRect(480, 0, 1440, 810), 0.5);
        const quint64 frames0 = main->frameCount(), dropped0 = main->droppedFrames();
        const quint64 skipped0 = player.skippedMainFrames(), painted0 = player.paintedFrames();
        lastTick = -1;
        longestTick = 0;
        ticks.start();
        tenMs.start(10);
        QElapsedTimer took;
        took.start();
        // Range 0: the same two seconds without a squeeze, for comparison.
        if (state.range(0) == 1) {
            animation.start(player, sequence);
            while (animation.running())
                serve();
        } else {
            while (took.elapsed() < SqueezeAnimation::Frames * SqueezeAnimation::FrameMilliseconds)
                serve();
        }
        state.SetIterationTime(took.nsecsElapsed() / 1e9);
        tenMs.stop();
        video += double(main->frameCount() - frames0);
        dropped += double(main->droppedFrames() - dropped0);
        skipped += double(player.skippedMainFrames() - skipped0);
        painted += double(player.paintedFrames() - painted0);
        worstTick = std::max(worstTick, double(longestTick));
        player.SetVideoRect(0, 0, 1920, 1080);
        settle.restart();
        while (settle.elapsed() < 300)
            serve();
    }
    state.counters["video_frames"] = video;
    state.counters["frames_painted"] = painted;
    state.counters["frames_dropped"] = dropped;
    state.counters["frames_skipped"] = skipped;
    state.counters["longest_10ms_tick_gap_ms"] = worstTick;
    player.Stop();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_SqueezeAt1080p50)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}
