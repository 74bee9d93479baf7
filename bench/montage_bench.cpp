// Montage figures: one layout button press on the live views panel, and a
// quad of four full-HD sources composed by the player.
#include "core/AppGlobals.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "live/LiveOutput.h"
#include "live/frmMontages.h"
#include "montage/MontageLayouts.h"
#include "montage/MontagePress.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"

#include <QCheckBox>
#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// The quad with captions, on the recording player: the panel's own work per press.
void BM_MontagePresetPress(benchmark::State& state)
{
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    FillOverlayLayerTable(overlayLayerTable());
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    LiveOutput::attach(window);
    frmMontages panel;
    panel.Check2->setChecked(true);
    auto& player = static_cast<CadmerDouble&>(window.Cadmer1());
    for (auto _ : state) {
        pressLayoutButton(panel, 25);
        player.takeCalls();
    }
}
BENCHMARK(BM_MontagePresetPress)->Unit(benchmark::kMicrosecond);

// Four full-HD sources in the quarters of a full-HD frame, each with its background.
void BM_ComposeQuadMontage(benchmark::State& state)
{
    CadmerPlayer player;
    player.widget()->resize(1920, 1080);
    const QColor colours[4] { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int i = 0; i < 4; ++i) {
        QImage source(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        source.fill(colours[i]);
        player.SetPictureLayer(2 * i + 2, source, 0, 0, -1, 255, 0, 0);
        player.SetPictureLayer(2 * i + 3, source, 0, 0, -1, 255, 0, 0);
    }
    MontageLayouts::Position4(player, { 1920, 1080 }, 3, 5, 7, 9, 2, 4, 6, 8, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(player.composeNextFrame().constBits());
}
BENCHMARK(BM_ComposeQuadMontage)->Unit(benchmark::kMillisecond);

}
