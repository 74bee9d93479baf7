// Playout queue figures: the UI thread's part of popping the top of a long
// queue file and of a whole entry change, and the output at rest with the
// operator window open.
#include "BarePlayer.h"
#include "Channel.h"
#include "OutputAtRest.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/PlayoutQueue.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "media/MpvPlayer.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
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
    // Long enough never to end by itself while the benchmark runs. A copy, not
    // a link: a link leading out of the category folder is refused, and the
    // figure would be that of a refusal.
    const QString clip = data.local("media/clip.mp4");
    makeClip(keptClipFolder() + "/clip-1920x1080-30.mp4", { "testsrc2=size=1920x1080:rate=25", 30 });
    QDir().mkpath(QFileInfo(clip).path());
    QFile::copy(keptClipFolder() + "/clip-1920x1080-30.mp4", clip);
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
    // Each change must start the clip: "started" counts them, so a figure of
    // refused entries shows as such.
    int started = 0;
    QObject::connect(onAir.player, &Cadmer::MediaStarted, onAir.player, [&started] { ++started; });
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
        serveFor(40);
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
    state.counters["started"] = started;
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_EntryChangeWork)->Arg(5)->Arg(30)->Arg(10000)->Arg(30000)->Iterations(60)->Unit(benchmark::kMillisecond);

// Set in the process that measures the rest on two displays.
constexpr char OnTwoDisplays[] = "PELLIOR_BENCH_ON_TWO_DISPLAYS";

// The figures of the rest on air with `entries` entries on a playout PC's two
// displays (the output on the second, the operator window on the first):
// measured in a process of its own, since a process's displays are fixed at
// its start. Empty when that process gave none.
QJsonObject restOnTwoDisplays(int entries)
{
    QTemporaryDir dir;
    const QString displays = dir.filePath("two-displays.json");
    QFile file(displays);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(R"({ "screens": [
        { "name": "operator", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
        { "name": "output", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + displays);
    environment.insert(OnTwoDisplays, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QString("--benchmark_filter=^BM_IdleOutputCpuWithOperatorWindow/%1/").arg(entries),
            "--benchmark_format=json" });
    if (!child.waitForFinished(-1)) return {};
    const QJsonArray runs = QJsonDocument::fromJson(child.readAllStandardOutput())["benchmarks"].toArray();
    return runs.isEmpty() ? QJsonObject {} : runs.first().toObject();
}

// The output at rest on air: a 1920x1080 still at the top of a queue of
// state.range(0) entries, played into the shown output window as Start Play
// plays it, with the operator window open and its on-air clock running.
// Nothing moves, so nothing should be composed and the process should be
// all but idle, whatever the queue's length: 60 s of it, after 3 s of
// settling. The reference, in the same run: a bare libmpv player showing the
// same still for as long. The resident memory and the heap are taken at
// rest; run each length in a process of its own
// (--benchmark_filter=...WithOperatorWindow/N/) to compare their memory. From
// two entries on the next entry is cued on a player of its own, with its
// first frame: 2 entries is the reference of what the entries themselves cost.
// Beside it, the same rest on two displays ("two_displays_..."), where the
// operator window follows the clock in its start time box each second.
void BM_IdleOutputCpuWithOperatorWindow(benchmark::State& state)
{
    constexpr int MeasureMs = 60000;
    const bool onTwoDisplays = qEnvironmentVariableIntValue(OnTwoDisplays) == 1;
    if (onTwoDisplays && QGuiApplication::screens().size() < 2) {
        state.SkipWithError("the platform gave one display");
        return;
    }
    QTemporaryDir media;
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    picture.save(media.filePath("still.png"));
    for (auto _ : state) {
        state.counters["load_1min"] = loadAverage();
        Channel channel(QSize(1920, 1080), media.path());
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        // An hour-long still at the top: nothing changes while it is measured.
        PlaylistEntry held = entry("still.png");
        held.Duration = 3600;
        held.To = held.Duration;
        PlaylistFile::write(QueueFile::currentPath(), QList<PlaylistEntry>(state.range(0), held));
        frmMovieData::load().show();
        std::unique_ptr<OutputWindow> output = OutputWindows::load();
        auto* player = dynamic_cast<CadmerPlayer*>(output->Cadmer1());
        if (!player) {
            state.SkipWithError("the output has no real player");
            break;
        }
        // The output's load has put the still on air.
        measureOutputAtRest(state, *player, [] {}, MeasureMs);
        state.counters["rss_mb"] = residentMegabytes();
        const HeapFigures heap = heapFigures();
        state.counters["heap_used_mb"] = heap.usedMb;
        state.counters["heap_kept_free_mb"] = heap.keptFreeMb;
        output.reset();
    }
    if (onTwoDisplays) {
        MpvPlayer::setGlobalOptions({});
        return;
    }
    const QJsonObject twoDisplays = restOnTwoDisplays(int(state.range(0)));
    for (const char* figure : { "cpu_percent_of_a_core", "ui_thread_wakes_per_s", "frames_composed" })
        state.counters[std::string("two_displays_") + figure] = twoDisplays.value(figure).toDouble(-1);
    BarePlayer bare(QSize(1920, 1080), { { "ao", "null" } });
    state.counters["bare_mpv_percent"] = 100.0 * bare.rest(media.filePath("still.png"), 3000, MeasureMs);
    state.counters["load_1min_end"] = loadAverage();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_IdleOutputCpuWithOperatorWindow)->Arg(1)->Arg(2)->Arg(10000)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);

}
