// Playout queue figures: the UI thread's part of popping the top of a long
// queue file, and the output at rest with the operator window open.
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

// The output at rest on air: a 1920x1080 still in the shown output window,
// with the operator window open on a 10,000-entry queue and its on-air
// clock running, as during a session. Nothing moves, so nothing should be
// composed and the process should be all but idle.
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
    while (entries.size() < 10000)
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
BENCHMARK(BM_IdleOutputCpuWithOperatorWindow)->Iterations(1)->Unit(benchmark::kSecond);

}
