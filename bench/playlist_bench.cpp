// The operator window with a 10,000-entry playlist: loading the window until
// it shows its grid, reloading the grid, recalculating the start times (which
// saves) and saving.
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 10000;

// A data folder on drive C of a private drives root, with the playlist.
struct PlaylistWorld {
    QTemporaryDir root;
    PlaylistWorld()
    {
        qputenv("PELLIOR_DRIVES", (root.path() + "/drives").toLocal8Bit());
        QDir(root.path()).mkpath("drives/C/Pellior3/playLogs");
        QDir(root.path()).mkpath("drives/C/Media/Movies");
        App = AppGlobals {};
        Settings = SettingsStore {};
        Session = SessionState {};
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        App.DataFolder = "C:\\Pellior3";
        App.MediaFilePattern = "*.MPG";
        for (int i = 1; i <= 10; ++i)
            Settings.CategoryFolders[i] = "C:\\Media\\Movies";
        Settings.AdFolder = "C:\\Media\\Movies";
        QList<PlaylistEntry> entries;
        for (int i = 0; i < Entries; ++i) {
            PlaylistEntry e;
            e.Time = "01/01/2025 10:00:00";
            e.File = QString("Clip%1.mpg").arg(i % 500);
            e.Duration = qint16(30 + i % 600);
            e.CAT = qint16(1 + i % 11);
            e.COMT = quint8(i % 2);
            e.To = e.Duration + 1;
            e.GBARS = "00100204";
            entries << e;
        }
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    }
};

void BM_LoadWindowWithPlaylist(benchmark::State& state)
{
    PlaylistWorld world;
    for (auto _ : state) {
        frmMovieData& w = frmMovieData::load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
        state.PauseTiming();
        frmMovieData::unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadWindowWithPlaylist)->Unit(benchmark::kMillisecond);

void BM_ReloadGrid(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    for (auto _ : state)
        w.SHOWPLAYLIST();
    frmMovieData::unload();
}
BENCHMARK(BM_ReloadGrid)->Unit(benchmark::kMillisecond);

void BM_RecalculateAndSave(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    w.txtStartTime->setText("060000");
    for (auto _ : state)
        w.cmdRecalculate_Click();
    frmMovieData::unload();
}
BENCHMARK(BM_RecalculateAndSave)->Unit(benchmark::kMillisecond);

void BM_SaveGrid(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    for (auto _ : state)
        w.JustSave();
    frmMovieData::unload();
}
BENCHMARK(BM_SaveGrid)->Unit(benchmark::kMillisecond);

}
