// The file work of a session's end on the UI thread, as the output window's
// close does it (the logo settings read again from chlogo.ini, the play
// log's closing lines, the wait for the writer), on a data drive that
// answers (0), whose writes are held (1), or whose every call is 2 s late (2).
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/SettingsLoader.h"
#include "engine/PlayLog.h"
#include "platform/FileWriteQueue.h"
#include "support/ServeUntil.h"
#include "support/StallingDrive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

void BM_SessionEndOnAStalledDrive(benchmark::State& state)
{
    TempDrives drives;
    StallingDrive drive(drives.drive('C'));
    if (!drive.mounted()) {
        state.SkipWithError(drive.why().toStdString().c_str());
        return;
    }
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    TempDrives::writeFile(
        drives.drive('C') + "/Pellior3/chlogo.ini", "[General]\r\nShowLogo1=1\r\nLogoTop1=20\r\n");
    App.DataFolder = QStringLiteral("C:\\Pellior3");
    const QDateTime now = QDateTime::currentDateTime();
    PlayLog::appendSessionHeader(App.DataFolder, now);
    FileWriteQueue::drain();
    if (state.range(0) == 1) drive.holdWrites();
    if (state.range(0) == 2) drive.delayEveryCall(2000);
    std::vector<double> took;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SettingsLoader::ReadLogoINIBehind();
        PlayLog::appendSessionFooter(App.DataFolder, now, QStringLiteral("Pellior 3"));
        FileWriteQueue::drainWithin(std::chrono::milliseconds(100));
        took.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    drive.release();
    drive.delayEveryCall(0);
    FileWriteQueue::drain();
    // The reads behind end before the drive goes.
    serveUntil([] { return false; }, state.range(0) == 2 ? 6000 : 200);
    std::sort(took.begin(), took.end());
    state.counters["stall"] = double(state.range(0));
    state.counters["end_median_ms"] = took[took.size() / 2];
    state.counters["end_worst_ms"] = took.back();
}
BENCHMARK(BM_SessionEndOnAStalledDrive)->Arg(0)->Arg(1)->Arg(2)->Iterations(8)->Unit(benchmark::kMillisecond);

}
