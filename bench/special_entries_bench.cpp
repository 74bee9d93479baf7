// Special queue entries: filling the coming-up list and showing the now/next
// bar from a long queue, and the shuffled order of a large filler folder.
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/ComingUpList.h"
#include "engine/FillerBlocks.h"
#include "engine/Links.h"
#include "engine/NowNextBar.h"
#include "engine/OverlayLayerTable.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "platform/FileWriteQueue.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A drives root of its own with C:\Pellior3 as the data folder and an output
// window (not loaded) on the recording player.
struct SpecialEntriesBench {
    QTemporaryDir dir;
    std::unique_ptr<frmPlay> window;
    SpecialEntriesBench()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        QDir().mkpath(dir.path() + "/drives/C/Pellior3/PlayLogs");
        QDir().mkpath(dir.path() + "/drives/C/media");
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.MediaFilePattern = "*.mpg;*.mp4";
        Settings.run.CategoryFolders[2] = "C:\\media";
        Settings.run.CategoryFolders[10] = "C:\\fillers";
        Settings.nowNext.BarSkin = "C:\\skins\\YouAre390.swf";
        FillOverlayLayerTable(overlayLayerTable());
        window
            = std::make_unique<frmPlay>(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    }
    ~SpecialEntriesBench() { FileWriteQueue::drain(); }

    // 10,000 entries; only the first and the last five are announced, so a
    // search for the next announced entry reads the whole file.
    void writeLongQueue()
    {
        QList<PlaylistEntry> entries;
        for (int i = 1; i <= 10000; ++i) {
            PlaylistEntry e;
            e.Time = "07/03/2026 10:00:00";
            e.File = QString("movie %1.mpg").arg(i);
            e.Duration = 600;
            e.CAT = 2;
            e.COMT = i == 1 || i > 9995;
            entries << e;
        }
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    }
};

void BM_ComingUpFillFromQueue(benchmark::State& state)
{
    SpecialEntriesBench bench;
    bench.writeLongQueue();
    for (auto _ : state) {
        bench.window->comingUp().ComingUpNothingFound = 0;
        bench.window->comingUp().FillComingUpFromQueue();
    }
    if (bench.window->comingUp().ComingUpNothingFound) state.SkipWithError("nothing found");
}

void BM_ShowComingBarFromQueue(benchmark::State& state)
{
    SpecialEntriesBench bench;
    bench.writeLongQueue();
    bench.window->lblVideo0->setText("movie 1");
    for (auto _ : state)
        bench.window->ShowComingBAR();
}

void BM_FillerOrderOfALargeFolder(benchmark::State& state)
{
    SpecialEntriesBench bench;
    const QString folder = bench.dir.path() + "/drives/C/fillers";
    QDir().mkpath(folder);
    for (int i = 0; i < state.range(0); ++i) {
        QFile file(folder + QString("/filler %1.mpg").arg(i, 5, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
    }
    bench.window->queue().FillerFolderNo = 10;
    for (auto _ : state)
        bench.window->fillers().MakeRandomChart2011();
    if (FillerBlocks::FillerCount != state.range(0)) state.SkipWithError("folder not listed");
}

}

BENCHMARK(BM_ComingUpFillFromQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowComingBarFromQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillerOrderOfALargeFolder)->Arg(5000)->Unit(benchmark::kMillisecond);
