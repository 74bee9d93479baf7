#include "PlayThrough.h"

#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

QString clip1080p50()
{
    const QString file = keptClipFolder() + "/clip-1080p50-20.mp4";
    makeClip(file, { "testsrc2=size=1920x1080:rate=50", 20 });
    return file;
}

void playThroughAndCount(benchmark::State& state, CadmerPlayer& player, const QString& file)
{
    bool ended = false;
    const QMetaObject::Connection end = QObject::connect(&player, &Cadmer::MediaEnded, [&] { ended = true; });
    player.Open(file, 0, 0, 0);
    MpvPlayer* main = player.mainVideoPlayer();
    QElapsedTimer clock;
    clock.start();
    player.Play();
    while (!ended && clock.elapsed() < 300000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(end);
    state.counters["frames_composed"] = double(player.composedFrames());
    state.counters["frames_dropped"] = main ? double(main->droppedFrames()) : -1;
    state.counters["frames_skipped"] = double(player.skippedMainFrames());
    state.counters["fps"] = player.composedFrames() / (clock.elapsed() / 1000.0);
}
