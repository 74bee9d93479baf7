// The settings dialog: opening it with the machine's font list, and Save of
// every key (one rewrite per settings file).
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/StartUp.h"
#include "prefs/PrefsRegistration.h"
#include "prefs/frmPref.h"
#include "ui/FontList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A data folder with its sub-folders, a settings file of every key and a
// private autostart folder.
struct SettingsMachine {
    QTemporaryDir dir;
    SettingsMachine()
    {
        for (const char* folder : { "drives/C/Pellior3/scripts", "drives/C/Pellior3/verticalads",
                 "drives/C/Pellior3/skins/videobar", "program", "config" })
            QDir(dir.path()).mkpath(folder);
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        qputenv("PELLIOR_PROGRAM_DIR", (dir.path() + "/program").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
        SharedHelpers::LoadFontList();
        registerPrefsAtStartUp();
    }
    void reset() const
    {
        StartUp::resetShared();
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        App.EditionIniName = "pelr.ini";
        App.DataFolder = "C:\\Pellior3";
        App.Resolution = 800;
        App.ScaleX = App.ScaleY = 1;
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        Settings.playout.DisplayUnitNumber = 1;
        CurrentIniPath = SettingsFile::editionIni();
    }
};

const SettingsMachine& machine()
{
    static const SettingsMachine m;
    return m;
}

void BM_OpenSettingsDialog(benchmark::State& state)
{
    machine().reset();
    for (auto _ : state) {
        QWidget* dialog = Forms::show("frmPref");
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog);
        Forms::unload("frmPref");
    }
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

void BM_SaveEveryKey(benchmark::State& state)
{
    machine().reset();
    auto* dialog = qobject_cast<frmPref*>(Forms::show("frmPref"));
    for (auto _ : state)
        dialog->cmdOK_Click();
    Forms::unload("frmPref");
}
BENCHMARK(BM_SaveEveryKey)->Unit(benchmark::kMillisecond);

}
