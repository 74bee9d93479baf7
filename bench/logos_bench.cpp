// Channel logos and the information boxes on air: one 100 ms round of their
// window pushes, and a 1080p50 clip playing under all of them.
#include "PlayThrough.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "overlays/ChannelLogos.h"
#include "overlays/MagicBars.h"
#include "overlays/OverlaysRegistration.h"
#include "overlays/PollBox.h"
#include "overlays/TimeBox.h"
#include "overlays/WeatherBox.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Every overlay of the output on `window`'s player: four logos (two Flash
// boxes, a GIF frame, a still), the watermark, the magic bars, the clock,
// the poll and the weather box, as a session puts them up.
void putEverythingUp(frmPlay& window)
{
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    FillOverlayLayerTable(overlayLayerTable());
    ChannelLogos* logos = ChannelLogos::of(&window);
    QImage still(200, 120, QImage::Format_RGB32);
    still.fill(Qt::red);
    Cadmer& player = window.Cadmer1();
    for (size_t i = 0; i < 4; ++i)
        window.picLogoswf[i]->resize(246, 246);
    logos->tmrLogoswf_Timer(0);
    logos->tmrLogoswf_Timer(1);
    player.SetPictureLayer(43, still, 1500, 60, ChannelLogos::GifKey, 250, 0, 0);
    player.SetPictureLayer(44, still, 1500, 900, 0, 250, 0, 0);
    player.SetPictureLayer(14, still, 60, 900, 0xFFFFFF, 50, 0, 0);
    Settings.playout.MagicBar1Top = 30;
    Settings.playout.MagicBar2Top = 150;
    MagicBars::of(&window)->tmrMagicBarSWF_Timer();
    TimeBox::of(&window)->tmrDeckLinkShockTime_Timer();
    PollBox::of(&window)->tmrPollswf_Timer();
    WeatherBox::of(&window)->tmrWeather_Timer();
}

// One round of the 100 ms pushes.
void pushRound(frmPlay& window)
{
    ChannelLogos* logos = ChannelLogos::of(&window);
    logos->tmrLogoswf_Timer(0);
    logos->tmrLogoswf_Timer(1);
    MagicBars::of(&window)->tmrMagicBarSWF_Timer();
    TimeBox::of(&window)->tmrDeckLinkShockTime_Timer();
    PollBox::of(&window)->tmrPollswf_Timer();
    WeatherBox::of(&window)->tmrWeather_Timer();
}

void BM_OneTicksPushes1080(benchmark::State& state)
{
    StartUp::resetShared();
    Links::resetAll();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    auto* player = new CadmerPlayer;
    player->widget()->resize(1920, 1080);
    frmPlay window(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    putEverythingUp(window);
    for (auto _ : state)
        pushRound(window);
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_OneTicksPushes1080)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A 1920x1080 50 fps clip (made once and kept) played as fast as it decodes
// under every overlay here, their pushes running every 100 ms: every frame
// must reach the output.
void BM_PlayWithLogosAndBoxes1080p50(benchmark::State& state)
{
    const QString file = clip1080p50();
    StartUp::resetShared();
    Links::resetAll();
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    for (auto _ : state) {
        auto* player = new CadmerPlayer;
        player->setRefreshRate(50);
        player->widget()->resize(1920, 1080);
        frmPlay window(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        QWidget monitor;
        player->SetMonitorWindow(0, &monitor);
        putEverythingUp(window);
        QTimer pushes;
        pushes.setInterval(100);
        QObject::connect(&pushes, &QTimer::timeout, [&] { pushRound(window); });
        pushes.start();
        playThroughAndCount(state, *player, file);
        player->SetMonitorWindow(0, nullptr);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_PlayWithLogosAndBoxes1080p50)->Iterations(1)->Unit(benchmark::kSecond);

}
