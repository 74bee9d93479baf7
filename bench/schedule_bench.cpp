// Time-based playout figures: the slot tick over a full day file, the
// session start part-way into a day, and the output while the video
// squeezes back on the real player control at 1080p50.
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "platform/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "platform/MpvPlayer.h"
#include "schedule/DayFile.h"
#include "schedule/SchedulePaths.h"
#include "schedule/ScheduleOutput.h"
#include "schedule/SqueezeAnimation.h"
#include "schedule/TimeBasedSchedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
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

size_t signature(const QImage& frame)
{
    size_t hash = 0;
    if (frame.isNull()) return hash;
    for (int y : { frame.height() / 4, frame.height() / 2, 3 * frame.height() / 4 })
        hash = qHashBits(frame.constScanLine(y), frame.bytesPerLine(), hash);
    return hash;
}

// New frames the output shows, with when each was first painted.
class PaintLog : public QObject {
public:
    explicit PaintLog(CadmerPlayer& player)
        : m_player(player)
    {
        clock.start();
    }
    QList<qint64> shown;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        const size_t now = signature(m_player.frame());
        if (now != m_last) shown.append(clock.elapsed());
        m_last = now;
        return false;
    }

private:
    CadmerPlayer& m_player;
    size_t m_last = 0;
};

// The squeeze of a 1080p50 clip on the real player, walked over output
// frames: frames shown during the walk against the clip's 50 a second, the
// longest gap between two new frames, and the longest gap of a 10 ms timer.
void BM_SqueezeAt1080p50(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString clip = dir.path() + "/clip.mp4";
    QProcess::execute("ffmpeg", { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=50:duration=30",
                                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip });
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    auto* player = new CadmerPlayer;
    std::unique_ptr<Cadmer> owner(player);
    player->widget()->resize(1920, 1080);
    player->widget()->show();
    PaintLog log(*player);
    player->widget()->installEventFilter(&log);
    player->Open(clip, 0, 0, 0);
    player->Play();

    QElapsedTimer ticks;
    qint64 lastTick = -1, longestTick = 0;
    QTimer tenMs;
    tenMs.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tenMs, &QTimer::timeout, [&] {
        const qint64 now = ticks.elapsed();
        if (lastTick >= 0) longestTick = std::max(longestTick, now - lastTick);
        lastTick = now;
    });
    const auto serveFor = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::usleep(200);
        }
    };
    serveFor(1000);

    double shownRatio = 1, worstFrameGap = 0, worstTick = 0;
    for (auto _ : state) {
        SqueezeAnimation animation;
        const SqueezeSequence sequence = SqueezeSequence::squeeze(1920, 1080, QRect(480, 0, 1440, 810), 0.5);
        log.shown.clear();
        lastTick = -1;
        longestTick = 0;
        ticks.start();
        tenMs.start(10);
        const qint64 from = log.clock.elapsed();
        animation.start(*player, sequence);
        while (animation.running()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::usleep(200);
        }
        const qint64 took = log.clock.elapsed() - from;
        tenMs.stop();
        state.SetIterationTime(took / 1e3);
        qint64 previous = from, gap = 0;
        for (qint64 at : log.shown) {
            gap = std::max(gap, at - previous);
            previous = at;
        }
        shownRatio = std::min(shownRatio, log.shown.size() / (took * 50.0 / 1000));
        worstFrameGap = std::max(worstFrameGap, double(gap));
        worstTick = std::max(worstTick, double(longestTick));
        player->SetVideoRect(0, 0, 1920, 1080);
        serveFor(200);
    }
    state.counters["shown_of_50fps"] = shownRatio;
    state.counters["longest_frame_gap_ms"] = worstFrameGap;
    state.counters["longest_10ms_tick_gap_ms"] = worstTick;
    player->Stop();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_SqueezeAt1080p50)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}
