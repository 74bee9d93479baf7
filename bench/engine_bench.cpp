// Playout queue figures: popping the top of a long queue file, and the gap
// between the end of one entry and the first frame of the next on the real
// player control.
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "engine/PlayoutQueue.h"
#include "platform/CadmerDouble.h"
#include "platform/CadmerPlayer.h"
#include "platform/MpvPlayer.h"
#include "core/PlaylistFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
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
        App.DataFolder = "C:\\Pellior3";
    }
    QString local(const QString& relative) const { return dir.path() + "/drives/C/" + relative; }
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

void BM_PopTopOf10000EntryQueue(benchmark::State& state)
{
    BenchData data;
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += entry(QString("movie %1.mpg").arg(i)).encode();
    const QString queue = QueueFile::currentPath();
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(data.local("Pellior3/PlayList.Ref"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(QueueFile::popTop(queue));
    }
}
BENCHMARK(BM_PopTopOf10000EntryQueue)->Unit(benchmark::kMillisecond);

bool isBlack(const QImage& frame)
{
    for (int y = 10; y < frame.height(); y += 20)
        for (int x = 10; x < frame.width(); x += 20)
            if ((frame.pixel(x, y) & 0xffffff) > 0x101010) return false;
    return true;
}

// From the player's end-of-media event to the next entry's first frame, the
// queue popped and the next record opened in between; frames composed in the
// gap must never be black.
void BM_MediaEndedToNextFirstFrame(benchmark::State& state)
{
    BenchData data;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    Settings = SettingsStore {};
    Settings.run.CategoryFolders[2] = "C:\\media";
    App.ScaleX = App.ScaleY = 0.2;
    App.VideoFrameWidth = 160;
    App.VideoFrameHeight = 120;
    for (const char* name : { "a.mp4", "b.mp4" })
        QProcess::execute("ffmpeg",
            { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=0.5", "-c:v",
                "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", data.local("media/") + name });

    auto* player = new CadmerPlayer;
    QElapsedTimer sinceEnd;
    bool measuring = false;
    bool ended = false;
    // Connected before the output window's own handler, so the clock starts at the event.
    QObject::connect(player, &Cadmer::MediaEnded, [&] {
        if (measuring && !ended) {
            ended = true;
            sinceEnd.start();
        }
    });
    frmPlay window(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    window.resize(160, 120);
    player->widget()->resize(160, 120);
    int blackFrames = 0;
    const auto serve = [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    };
    for (auto _ : state) {
        PlaylistFile::write(QueueFile::currentPath(), { entry("a.mp4"), entry("b.mp4") });
        ended = false;
        measuring = true;
        window.queue().PlayTopVideo();
        player->waitForMainFrame(5000);
        while (!ended)
            serve();
        while (!player->waitForMainFrame(1))
            blackFrames += isBlack(player->composeNextFrame());
        state.SetIterationTime(sinceEnd.nsecsElapsed() / 1e9);
        blackFrames += isBlack(player->composeNextFrame());
        measuring = false;
        while (QueueFile::count(QueueFile::currentPath()) > 0)
            serve();
    }
    state.counters["black_frames"] = blackFrames;
    window.Form_Unload();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_MediaEndedToNextFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}
