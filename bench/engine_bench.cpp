// Playout queue figures: the UI thread's part of popping the top of a long
// queue file, and the gap in the shown output across an entry change on the
// real player control, with the operator window open on queues of several
// lengths. PELLIOR_BENCH_TRACE=1 prints the frames shown at each change and
// runs the event-loop watchdog, whose log names the steps that held the UI thread.
#include "OutputAtRest.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/Links.h"
#include "engine/OperatorLink.h"
#include "engine/OutputRegistration.h"
#include "engine/PlayoutQueue.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "platform/CadmerDouble.h"
#include "platform/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "platform/MpvPlayer.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// A drives root of its own with C:\Pellior3 as the data folder.
struct BenchData {
    QTemporaryDir dir;
    BenchData()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        QDir().mkpath(dir.path() + "/drives/C/Pellior3/PlayLogs");
        QDir().mkpath(dir.path() + "/drives/C/media");
        StartUp::resetShared();
        Session = SessionState {};
        App.DataFolder = "C:\\Pellior3";
    }
    ~BenchData() { FileWriteQueue::drain(); }
    QString local(const QString& relative) const { return dir.path() + "/drives/C/" + relative; }
};

// The operator window over the queue, reached by the output window as on
// air, and the output window on the real player, shown at 1920x1080 (a
// hidden output paints nothing).
frmMovieData& openOperatorWindow()
{
    Links::resetAll();
    registerOutputWindow();
    frmMovieData& window = frmMovieData::load();
    window.show();
    return window;
}

struct OnAirWindows {
    frmMovieData& operatorWindow = openOperatorWindow();
    CadmerPlayer* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };

    OnAirWindows()
    {
        output.resize(1920, 1080);
        player->widget()->resize(1920, 1080);
        output.show();
    }
    ~OnAirWindows()
    {
        output.Form_Unload();
        frmMovieData::unload();
        Links::resetAll();
    }
};

PlaylistEntry entry(const QString& file)
{
    PlaylistEntry e;
    e.Time = "07/03/2026 10:00:00";
    e.File = file;
    e.Duration = 60;
    e.CAT = 2;
    return e;
}

// The UI thread's part of popping the top of a queue of state.range(0) entries.
void BM_PopTopOfQueue(benchmark::State& state)
{
    BenchData data;
    QByteArray bytes;
    for (int i = 0; i < state.range(0); ++i)
        bytes += entry(QString("movie %1.mpg").arg(i)).encode();
    const QString queue = QueueFile::currentPath();
    for (auto _ : state) {
        state.PauseTiming();
        FileWriteQueue::drain();
        QFile file(data.local("Pellior3/PlayList.Ref"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        state.ResumeTiming();
        // The rewrite itself, with its flush to disk, runs off the UI thread.
        benchmark::DoNotOptimize(QueueFile::popTop(queue));
    }
}
BENCHMARK(BM_PopTopOfQueue)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// One entry change and what it leaves for the event loop; a function of its
// own, so that a profile of the benchmark finds it.
[[gnu::noinline]] void changeEntry(PlayoutQueue& queue)
{
    queue.Cadmer1_MediaEnded();
    QCoreApplication::processEvents();
}

// The UI thread's whole part of an entry change on a queue of state.range(0)
// entries: the media-ended handling as the program runs it, with the output
// window on the real player and the operator window open during a session:
// the queue popped, the grid following it (rows, totals, end time, day
// colours, on-air mark) and the next entry opened and started, then what the
// change left for the event loop (the grid's layout and paint). Times
// advance a minute an entry, so the list crosses midnight every 840 entries.
// From 30 entries on the grid is a screenful: it scrolls and paints all its
// rows, which a list of 5 does not.
// "worst_ms" is the longest change. PELLIOR_BENCH_TRACE=1 runs the watchdog,
// which names the steps over its budget.
void BM_EntryChangeWork(benchmark::State& state)
{
    BenchData data;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    App.MediaFilePattern = "*.MP4";
    for (int i = 1; i <= 10; ++i)
        Settings.run.CategoryFolders[i] = "C:\\media";
    Settings.run.AdFolder = "C:\\media";
    // Long enough never to end by itself while the benchmark runs.
    const QString clip = data.local("media/clip.mp4");
    makeClip(keptClipFolder() + "/clip-1920x1080-30.mp4", { "testsrc2=size=1920x1080:rate=25", 30 });
    QFile::link(keptClipFolder() + "/clip-1920x1080-30.mp4", clip);
    const int length = int(state.range(0));
    QList<PlaylistEntry> entries;
    const QDateTime start(QDate(2026, 3, 7), QTime(10, 0));
    for (int i = 0; i < length; ++i) {
        PlaylistEntry e = entry("clip.mp4");
        e.Time = start.addSecs(60LL * i).toString("dd/MM/yyyy HH:mm:ss");
        e.To = e.Duration;
        entries << e;
    }

    OnAirWindows onAir;
    frmMovieData& operatorWindow = onAir.operatorWindow;
    PlayoutQueue& queue = onAir.output.queue();
    Session.SessionRunning = true;
    Session.PlaylistOnAir = 1;
    Session.OutputWindowActive = -1;
    EventLoopWatchdog watchdog;
    if (qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE")) watchdog.start();
    auto settle = [](int ms) {
        QElapsedTimer served;
        served.start();
        while (served.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::usleep(200);
        }
    };

    // Before each change: the last pop written, a short queue filled again
    // before it runs dry (a long one loses a few entries over the run), the
    // output served for a while.
    auto prepare = [&] {
        FileWriteQueue::drain();
        if (QueueFile::count(QueueFile::currentPath()) < std::max(3, length - 100)) {
            PlaylistFile::write(QueueFile::currentPath(), entries);
            operatorWindow.SHOWPLAYLIST();
            queue.PlayTopVideo();
            FileWriteQueue::drain();
        }
        settle(40);
    };
    // A few changes warm what a running program has warm (the players, the caches).
    for (int warm = 0; warm < 5; ++warm) {
        prepare();
        changeEntry(queue);
    }
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        changeEntry(queue);
        worst = std::max(worst, wall.nsecsElapsed() / 1e6);
    }
    state.counters["worst_ms"] = worst;
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_EntryChangeWork)->Arg(5)->Arg(30)->Arg(10000)->Arg(30000)->Iterations(60)->Unit(benchmark::kMillisecond);

// Which entry a shown frame belongs to, by the colour of the box in its corner.
enum class Shown { Old, New, Other };

Shown shownEntry(const QImage& frame)
{
    if (frame.isNull()) return Shown::Other;
    const QRgb pixel = frame.pixel(100, 100);
    if (qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80) return Shown::Old;
    if (qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80) return Shown::New;
    return Shown::Other;
}

// Every frame the output window shows, with the time it was first painted:
// a frame painted again (a frozen picture) adds nothing. The window draws the
// composition straight onto itself, so the frame is the main video player's.
class PaintLog : public QObject {
public:
    PaintLog(CadmerPlayer& player)
        : m_player(player)
    {
        clock.start();
    }
    struct Paint {
        qint64 at;
        Shown entry;
    };
    QList<Paint> paints;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        const MpvPlayer* shown = m_player.shownMainPlayer();
        if (!shown || !shown->isShowing()) return false;
        if (shown == m_shown && shown->frameCount() == m_frame) return false;
        m_shown = shown;
        m_frame = shown->frameCount();
        paints.append({ clock.elapsed(), shownEntry(shown->frame()) });
        return false;
    }

private:
    CadmerPlayer& m_player;
    const MpvPlayer* m_shown = nullptr;
    quint64 m_frame = 0;
};

// A 2 s 1080p clip marked in its top left corner, so the frame shows which entry it is.
void makeMarkedClip(const QString& path, const char* colour)
{
    makeClip(path,
        { QString("testsrc2=size=1920x1080:rate=25,drawbox=x=0:y=0:w=200:h=200:color=%1:t=fill").arg(colour),
            2 });
}

void serve()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QThread::usleep(200);
}

// From the last frame of the old entry shown to the first frame of the new
// one (1080p, 25 fps), with the operator window open on a queue of
// state.range(0) entries: the time is that change (a frozen last frame
// counts from when it was first shown), "longest_ms" the longest time
// between two new frames shown from a second before the change to a second after.
void BM_EntryChangeGap(benchmark::State& state)
{
    BenchData data;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    App.ScaleX = 2.4;
    App.ScaleY = 1.8;
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    App.MediaFilePattern = "*.MP4";
    for (int i = 1; i <= 10; ++i)
        Settings.run.CategoryFolders[i] = "C:\\media";
    Settings.run.AdFolder = "C:\\media";
    makeMarkedClip(data.local("media/old.mp4"), "red");
    makeMarkedClip(data.local("media/new.mp4"), "blue");
    QList<PlaylistEntry> entries { entry("old.mp4") };
    while (entries.size() < state.range(0))
        entries << entry("new.mp4");
    PlaylistFile::write(QueueFile::currentPath(), entries);

    OnAirWindows onAir;
    frmMovieData& operatorWindow = onAir.operatorWindow;
    frmPlay& window = onAir.output;
    CadmerPlayer* player = onAir.player;
    PaintLog log(*player);
    EventLoopWatchdog watchdog;
    if (qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE")) watchdog.start();
    player->widget()->installEventFilter(&log);

    qint64 worstGap = 0, worstLongest = 0;
    for (auto _ : state) {
        PlaylistFile::write(QueueFile::currentPath(), entries);
        operatorWindow.SHOWPLAYLIST();
        FileWriteQueue::drain();
        log.paints.clear();
        window.queue().PlayTopVideo();
        // Until the new entry has been shown for a second.
        qint64 firstNew = -1;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            serve();
            if (waited.elapsed() > 60000) {
                state.SkipWithError("the new entry never showed");
                break;
            }
            if (firstNew < 0) {
                bool oldShown = false;
                for (const PaintLog::Paint& paint : log.paints) {
                    oldShown = oldShown || paint.entry == Shown::Old;
                    if (oldShown && paint.entry == Shown::New) {
                        firstNew = paint.at;
                        break;
                    }
                }
            } else if (log.clock.elapsed() > firstNew + 1000) {
                break;
            }
        }
        qint64 lastOld = -1, longest = 0, previous = -1;
        for (const PaintLog::Paint& paint : log.paints) {
            if (paint.entry == Shown::Old && paint.at < firstNew) lastOld = paint.at;
        }
        for (const PaintLog::Paint& paint : log.paints) {
            if (paint.at < lastOld - 1000) continue;
            if (previous >= 0) longest = std::max(longest, paint.at - previous);
            previous = paint.at;
        }
        const qint64 gap = firstNew - lastOld;
        if (qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE")) {
            QString trace;
            for (const PaintLog::Paint& paint : log.paints)
                trace += QString(" %1%2").arg(paint.at).arg("ONX"[int(paint.entry)]);
            qInfo().noquote() << trace;
        }
        state.SetIterationTime(gap / 1e3);
        worstGap = std::max(worstGap, gap);
        worstLongest = std::max(worstLongest, longest);
    }
    state.counters["worst_gap_ms"] = double(worstGap);
    state.counters["longest_ms"] = double(worstLongest);
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_EntryChangeGap)
    ->Arg(5)
    ->Arg(10000)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);


// The output at rest on air: a 1920x1080 still in the shown output window,
// with the operator window open on a queue of state.range(0) entries and its
// on-air clock running, as during a session. Nothing moves, so nothing
// should be composed and the process should be all but idle, whatever the
// queue's length.
void BM_IdleOutputCpuWithOperatorWindow(benchmark::State& state)
{
    BenchData data;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    for (int i = 1; i <= 10; ++i)
        Settings.run.CategoryFolders[i] = "C:\\media";
    const QString still = data.local("media/still.png");
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    picture.save(still);
    QList<PlaylistEntry> entries;
    while (entries.size() < state.range(0))
        entries << entry("still.png");
    PlaylistFile::write(QueueFile::currentPath(), entries);

    OnAirWindows onAir;
    Session.SessionRunning = true;
    Links::call(&OperatorLink::setOnAirFlag, 1);
    Links::call(&OperatorLink::startOnAirTimer);
    EventLoopWatchdog watchdog; // runs all session long
    watchdog.start();

    for (auto _ : state)
        measureOutputAtRest(state, *onAir.player, still);
    watchdog.stop();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_IdleOutputCpuWithOperatorWindow)->Arg(10)->Arg(10000)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);

}
