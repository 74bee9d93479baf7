// Live figures: one tick of the timed-ad timer over a long live ad list, and
// a full-HD frame with keyed input 1 and inputs 2-4 on their layers.
#include "core/AppGlobals.h"
#include "engine/frmPlay.h"
#include "live/LiveOutput.h"
#include "media/CadmerDouble.h"
#include "media/Compositor.h"
#include "core/PlaylistFile.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Green = 65280;

// 500 ads through the day, none of them due in the seconds the ticks look at.
void BM_LiveAdTick(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
    QDir().mkpath(dir.path() + "/drives/C/Pellior3");
    App.DataFolder = "C:\\Pellior3";
    QList<PlaylistEntry> ads;
    for (int i = 0; i < 500; ++i) {
        PlaylistEntry ad;
        ad.Time = QStringLiteral("%1%2").arg(i / 60 % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
        ad.File = QStringLiteral("Spot%1.mpg").arg(i);
        ads << ad;
    }
    PlaylistFile::write("C:\\Pellior3\\LiveAdList.ref", ads);
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    LiveOutput& live = LiveOutput::attach(window);
    QDateTime clock(QDate(2026, 3, 7), QTime(23, 0, 1));
    live.now = [&clock] { return clock; };
    live.startAdsTimer();
    for (auto _ : state) {
        clock = clock.addSecs(1);
        if (clock.time().hour() != 23) clock.setTime(QTime(23, 0, 1));
        live.tmrAds4Live_Timer();
    }
    if (!live.lstAds4Live.isEmpty()) state.SkipWithError("an ad fell due");
}
BENCHMARK(BM_LiveAdTick)->Unit(benchmark::kMillisecond);

QImage picture(QSize size, const QColor& colour, bool greenScreen = false)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(greenScreen ? QColor(Qt::green) : colour);
    if (greenScreen)
        QPainter(&image).fillRect(
            image.rect().adjusted(size.width() / 4, size.height() / 6, -size.width() / 4, 0), colour);
    return image;
}

// The live picture as the player composes it: the montage background,
// input 1's capture (the main video standing as layer 3) keyed over its
// background full frame, and inputs 2-4 keyed over theirs in insets (a
// layer's video arrives at the size it is shown). Every video brings a new
// frame each time, so every key is made anew.
void BM_ComposeKeyedLiveInputs(benchmark::State& state)
{
    const QSize frame(1920, 1080);
    Compositor compositor;
    compositor.setFrameSize(frame);
    auto put = [&](int number, CompositorLayer::Kind kind, const QImage& image, QPointF at, QSize size) {
        CompositorLayer& layer = compositor.layer(number);
        layer.kind = kind;
        if (kind == CompositorLayer::Kind::Video) {
            layer.video = image;
            layer.videoSize = image.size();
        } else {
            layer.picture = image;
        }
        layer.chromaColour = kind == CompositorLayer::Kind::Picture ? -1 : Green;
        layer.chromaTolerance = kind == CompositorLayer::Kind::Picture ? -1 : 40;
        layer.position = at;
        layer.size = size;
    };
    put(1, CompositorLayer::Kind::Picture, picture(frame, QColor(20, 40, 90)), {}, frame);
    put(2, CompositorLayer::Kind::Picture, picture(frame, QColor(90, 60, 20)), {}, frame);
    put(3, CompositorLayer::Kind::Empty, QImage(), {}, frame);
    compositor.setMainPlace(3, true);
    const QImage mains[]
        = { picture(frame, QColor(200, 120, 90), true), picture(frame, QColor(190, 110, 80), true) };
    const QSize inset(640, 360);
    QImage insets[3][2];
    for (int n = 2; n <= 4; ++n) {
        const QPointF at(1920 - 660, 20 + (n - 2) * 380);
        put(2 * n, CompositorLayer::Kind::Picture, picture(inset, QColor(40 * n, 80, 120)), at, inset);
        insets[n - 2][0] = picture(inset, QColor(160, 40 * n, 60), true);
        insets[n - 2][1] = picture(inset, QColor(150, 40 * n, 50), true);
        put(2 * n + 1, CompositorLayer::Kind::Video, insets[n - 2][0], at, inset);
    }
    int i = 0;
    for (auto _ : state) {
        compositor.setMainFrame(mains[i % 2]);
        for (int n = 2; n <= 4; ++n)
            compositor.layer(2 * n + 1).video = insets[n - 2][i % 2];
        ++i;
        benchmark::DoNotOptimize(compositor.compose().constBits());
    }
}
BENCHMARK(BM_ComposeKeyedLiveInputs)->Unit(benchmark::kMillisecond)->Repetitions(5);

}
