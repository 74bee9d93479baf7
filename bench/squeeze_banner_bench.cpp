// The squeeze-back with its banner on the output window at 1080p: the
// longest single step it takes on the UI thread (the Compress press, each
// frame of the walk with its composition, the banner's 100 ms pushes, the
// Expand press), against the event-loop watchdog's 20 ms budget.
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/ScheduleRegistration.h"
#include "schedule/VideoSqueeze.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_SqueezeBannerUiSteps(benchmark::State& state)
{
    TempDrives drives;
    StartUp::resetShared();
    Links::resetAll();
    useNewsEdition(drives.programDir());
    App.EditionNewsPro = 1;
    App.OutputWidth = App.VideoFrameWidth = 1920;
    App.OutputHeight = App.VideoFrameHeight = 1080;
    Settings.scroll.VVLEFT = 480;
    Settings.scroll.VVWIDTH = 1440;
    Settings.scroll.VVHEIGHT = 810;
    const QString data = drives.drive('C') + "/Pellior3/";
    for (const char* folder : { "PlayLogs", "temp", "verticalads" })
        QDir().mkpath(data + folder);
    QImage banner(1920, 1080, QImage::Format_RGB32);
    banner.fill(Qt::yellow);
    for (int y = 0; y < 810; ++y)
        for (int x = 480; x < 1920; ++x)
            banner.setPixelColor(x, y, Qt::red);
    // Two banners: each press shows the other one, as the interval cycle does.
    banner.save(data + "verticalads/l.bmp");
    banner.save(data + "verticalads/m.bmp");
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
    registerScheduleAtStartUp();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    const QString clip = keptClipFolder() + "/squeeze-1080p25.mp4";
    makeClip(clip, { "testsrc2=size=1920x1080:rate=25", 20, false });

    auto* player = new CadmerPlayer;
    auto window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerPlayer>());
    window->Form_Load();
    player->Open(clip, 0, 0, 0);
    player->Play();
    if (!player->waitForMainFrame(10000)) {
        state.SkipWithError("the clip did not play");
        return;
    }
    VideoSqueeze& squeeze = ScheduleOnAir::installed()->squeeze();
    // The program idles before the operator's first press: the banner decoded ahead is ready.
    QCoreApplication::processEvents();
    squeeze.upcomingBanner.wait();

    // The longest step of each kind, each with the composition of its frame.
    double compress = 0, expand = 0, frame = 0, push = 0;
    QElapsedTimer step;
    const auto timed = [&](double& longest, const auto& work) {
        step.start();
        work();
        player->composeNextFrame();
        longest = std::max(longest, step.nsecsElapsed() / 1e6);
    };
    for (auto _ : state) {
        timed(compress, [&] { squeeze.cmdCompressVideo_Click(); });
        while (squeeze.animation.running())
            timed(frame, [&] { squeeze.animation.frame(); });
        for (int tick = 0; tick < 10; ++tick)
            timed(push, [&] { squeeze.tmrSWFVA_Timer(); });
        timed(expand, [&] { squeeze.cmdCompressVideo_Click(); });
        while (squeeze.animation.running())
            timed(frame, [&] { squeeze.animation.frame(); });
        QCoreApplication::processEvents();
    }
    state.counters["longest_compress_ms"] = compress;
    state.counters["longest_expand_ms"] = expand;
    state.counters["longest_walk_frame_ms"] = frame;
    state.counters["longest_banner_push_ms"] = push;
    window.reset();
    Links::resetAll();
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_SqueezeBannerUiSteps)->Iterations(3)->Unit(benchmark::kMillisecond);

}
