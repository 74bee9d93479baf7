// Feeds: the play-log service's reply to a day of 10,000 log lines, and the
// recording of a 1080p25 output while it plays in real time.
#include "PlayLogDay.h"
#include "core/AppGlobals.h"
#include "feeds/PlayLogReply.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "support/MediaClip.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_PlayLogReply10000Lines(benchmark::State& state)
{
    static PlayLogDay day(10000, [](int i) {
        return "MVL - 16/07/2024 10:00:00  -  C:\\Media\\Movies\\Entry number " + QByteArray::number(i)
            + ".mpg  -  16/07/2024 10:00:00";
    });
    for (auto _ : state) {
        const QByteArray reply = PlayLogReply::whole(App.DataFolder, QStringLiteral("xxxxx16Jul2024"));
        benchmark::DoNotOptimize(reply.size());
    }
}
BENCHMARK(BM_PlayLogReply10000Lines)->Unit(benchmark::kMillisecond);

// A 60-second 1920x1080 programme at 25 fps played in real time on the
// output while it is recorded: each tick of the output rate hands the frame to
// the encoder without waiting, and no frame of the video is lost on the way.
void BM_RecordOutput1080p25(benchmark::State& state)
{
    const QString clip = keptClipFolder() + "/clip-1920x1080-60.mp4";
    makeClip(clip, { "testsrc2=size=1920x1080:rate=25", 60 });
    QTemporaryDir dir;
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.widget()->resize(1920, 1080);
        player.widget()->show();
        bool ended = false;
        QObject::connect(&player, &Cadmer::MediaEnded, [&] { ended = true; });
        player.Open(clip, 0, 0, 0);
        player.Play();
        player.StartRecording(dir.filePath("air.ts"), "", "");
        OutputEncoders& outputs = *player.outputEncoders();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ended) loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        OutputEncoder& encoder = *outputs.recording();
        state.counters["frames_fed"] = double(encoder.framesFed());
        state.counters["frames_dropped_by_encoder"] = double(encoder.framesDropped());
        state.counters["video_frames_skipped"] = double(player.skippedMainFrames());
        state.counters["video_frames_dropped"] = double(player.mainVideoPlayer()->droppedFrames());
        state.counters["feed_ms_mean"] = outputs.meanFeedMicroseconds() / 1000;
        state.counters["feed_ms_longest"] = double(outputs.longestFeedMicroseconds()) / 1000;
        encoder.finish(30000);
        player.widget()->hide();
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_RecordOutput1080p25)->Iterations(1)->Unit(benchmark::kSecond);

}
