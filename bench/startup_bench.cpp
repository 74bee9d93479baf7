// Start-up to a shown main menu on a complete data folder: every start-up
// step, the settings load and the menu's first paint.
#include "core/ProgramEnd.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "core/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// An installed machine: drive C, the data folder with its sub-folders and
// drive.ini in the program folder (the locks and the guard port are the
// benchmark program's own).
struct InstalledMachine {
    QTemporaryDir dir;
    InstalledMachine()
    {
        QDir(dir.path()).mkpath("drives/C/Pellior3");
        QDir(dir.path()).mkpath("program");
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        qputenv("PELLIOR_PROGRAM_DIR", (dir.path() + "/program").toLocal8Bit());
        QFile drive(dir.path() + "/program/drive.ini");
        if (drive.open(QIODevice::WriteOnly)) drive.write("[General]\r\nNetworkDrivename=C\r\n");
        QFile ini(dir.path() + "/drives/C/Pellior3/pelr.ini");
        if (ini.open(QIODevice::WriteOnly)) ini.write("[General]\r\nSCROLLTOP=450\r\nDIRECTSTART=0\r\n");
        SubFolders::makeSubFolders("C:\\Pellior3", false);
    }
};

void BM_StartUpToShownMenu(benchmark::State& state)
{
    static const InstalledMachine machine;
    ProgramEnd::setHandler([](const QString&) {});
    for (auto _ : state) {
        StartUp::resetShared();
        SingleInstance::release();
        frmMain menu;
        const frmMain::LoadResult load = menu.Form_Load();
        if (load.endProgram) {
            state.SkipWithError(qPrintable(load.message));
            break;
        }
        menu.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(menu.windowTitle());
    }
    SingleInstance::release();
    ProgramEnd::setHandler({});
}
BENCHMARK(BM_StartUpToShownMenu)->Unit(benchmark::kMillisecond);

}
