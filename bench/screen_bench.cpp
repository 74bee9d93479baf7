// Screen positions and channel logos: the positioning screen's save of 37
// keys across two settings files, the logo window's save of 54 keys, and
// laying every family on air again after a save.
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "engine/OutputRegistration.h"
#include "playlist/OutputWindow.h"
#include "core/PlaylistFile.h"
#include "playlist/frmMovieData.h"
#include "screen/ApplyPositions.h"
#include "screen/ChannelLogoSave.h"
#include "screen/OverlayPositions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A data folder C:\Pellior3 whose edition file holds 300 keys and whose
// logo file holds every logo key, as a program in use has them.
struct ScreenBenchData {
    QTemporaryDir dir;
    ScreenBenchData()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        QDir().mkpath(local("Media/Movies"));
        QDir().mkpath(local("Pellior3/playLogs"));
        StartUp::resetShared();
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        App.EditionIniName = "pelr.ini";
        App.DataFolder = "C:\\Pellior3";
        App.Resolution = 1280;
        App.ScaleX = App.ScaleY = 1.6;
        App.VideoFrameWidth = 1280;
        App.VideoFrameHeight = 720;
        App.OutputWidth = 1280;
        App.OutputHeight = 960;
        CurrentIniPath = SettingsFile::editionIni();
        QByteArray edition = "[General]\r\n";
        for (int i = 0; i < 300; ++i)
            edition += "Key" + QByteArray::number(i) + "=Value number " + QByteArray::number(i) + "\r\n";
        write("Pellior3/pelr.ini", edition);
        ChannelLogoForm form;
        ChannelLogoSave::save(form);
    }
    QString local(const QString& relative) const { return dir.path() + "/drives/C/" + relative; }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(local(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

void BM_SavePositions37KeysAcrossTwoFiles(benchmark::State& state)
{
    ScreenBenchData data;
    PositionLabels labels;
    int step = 0;
    for (auto _ : state) {
        labels.top[PositionBox::Clock] = QString::number(++step % 500);
        if (!OverlayPositions::SavePositions(labels).isEmpty()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SavePositions37KeysAcrossTwoFiles)->Unit(benchmark::kMillisecond);

void BM_ChannelLogoSave54Keys(benchmark::State& state)
{
    ScreenBenchData data;
    ChannelLogoForm form;
    form.fileName = { "one.png", "two.swf", "", "", "mark.bmp" };
    form.show = { true, true, false, false, true };
    int step = 0;
    for (auto _ : state) {
        form.top[0] = ++step % 500;
        if (!ChannelLogoSave::save(form).isEmpty()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_ChannelLogoSave54Keys)->Unit(benchmark::kMillisecond);

// A playlist session on the recording player, every family's switch on.
void BM_ApplyPositionsToOverlays(benchmark::State& state)
{
    ScreenBenchData data;
    Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
    QFile(data.local("Media/Movies/Alpha.mpg")).open(QIODevice::WriteOnly);
    PlaylistEntry alpha;
    alpha.Time = "07/03/2026 10:00:00";
    alpha.File = "Alpha.mpg";
    alpha.Duration = 60;
    alpha.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { alpha });
    Settings.logos.ShowLogo5 = 1;
    Settings.playout.ShowTimeBox = 1;
    registerOutputWindow();
    frmMovieData& operatorWindow = frmMovieData::load();
    operatorWindow.Check1->setChecked(true);
    operatorWindow.cmdStartPlaylist_Click();
    if (!ApplyPositions::outputWindow()) state.SkipWithError("no output window");
    for (auto _ : state)
        ApplyPositions::ApplyPositionsToOverlays();
    operatorWindow.cmdStopSession_Click();
    frmMovieData::unload();
    OutputWindows::setFactory({});
}
BENCHMARK(BM_ApplyPositionsToOverlays)->Unit(benchmark::kMicrosecond);

}
