// The player control: composing output frames, playing through the
// compositor, and the step from one entry to the next.
#include "BenchClip.h"
#include "platform/CadmerPlayer.h"
#include "platform/Compositor.h"
#include "platform/CompositorPictures.h"
#include "platform/MpvPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int KeyMagenta = 16 + 16 * 65536;
constexpr int Green = 65280;

QImage picture(int width, int height, const QColor& colour, bool keyedCorner = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    if (keyedCorner) {
        QPainter painter(&image);
        painter.fillRect(0, 0, width / 2, height / 2, QColor(16, 0, 16));
        painter.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(16, 0, 16));
    }
    return image;
}

// The on-air load: two full-width moving strips, four keyed logos, a text,
// a picture sequence, a chroma-keyed 1280x720 video and three small pictures,
// scaled to the frame.
void loadTwelveLayers(Compositor& compositor, QSize frame)
{
    const double s = frame.width() / 1920.0;
    auto put = [&](int number, const QImage& image, double x, double y) -> CompositorLayer& {
        CompositorLayer& layer = compositor.layer(number);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = image;
        layer.position = QPointF(x * s, y * s);
        return layer;
    };
    const int stripHeight = qRound(60 * s);
    for (int strip = 0; strip < 2; ++strip) {
        QImage band = picture(2 * frame.width(), stripHeight, QColor(0, 0, 80, 200));
        QPainter(&band).fillRect(0, 0, band.width() / 3, stripHeight, QColor(255, 255, 255));
        CompositorLayer& layer = put(24 + strip, band, 0, 900 + strip * 70);
        layer.xStep = -2;
        layer.moving = true;
    }
    for (int logo = 0; logo < 4; ++logo)
        put(41 + logo, Compositor::keyed(picture(qRound(200 * s), qRound(100 * s), Qt::white, true), KeyMagenta),
            40 + logo * 450, 40);
    put(35, CompositorPictures::text("Now: Evening News  Next: Weather", "DejaVu Sans", 28 * s, true, false, 0xFFFFFF),
        100, 780);
    CompositorLayer& sequence = compositor.layer(30);
    sequence.kind = CompositorLayer::Kind::Sequence;
    for (int i = 0; i < 25; ++i)
        sequence.sequence << picture(frame.width(), qRound(150 * s), QColor(10 * i, 40, 120, 180));
    sequence.loop = true;
    sequence.position = QPointF(0, 760 * s);
    CompositorLayer& video = compositor.layer(11);
    video.kind = CompositorLayer::Kind::Video;
    QImage keyedVideo = picture(qRound(1280 * s), qRound(720 * s), Qt::green);
    QPainter(&keyedVideo).fillRect(keyedVideo.rect().adjusted(200, 100, -200, -100), QColor(200, 120, 90));
    video.video = keyedVideo;
    video.videoSize = keyedVideo.size();
    video.position = QPointF(320 * s, 180 * s);
    video.chromaColour = Green;
    video.chromaTolerance = 40;
    for (int small = 0; small < 3; ++small)
        put(36 + small, picture(qRound(120 * s), qRound(80 * s), QColor(200, 200, 0, 230)), 1500, 300 + small * 100);
}

void BM_ComposeFrame(benchmark::State& state)
{
    const QSize frame(int(state.range(0)), int(state.range(1)));
    Compositor compositor;
    compositor.setFrameSize(frame);
    compositor.setMainFrame(picture(frame.width(), frame.height(), QColor(30, 60, 90)));
    loadTwelveLayers(compositor, frame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(compositor.compose().constBits());
        for (int strip : { 24, 25 }) {
            CompositorLayer& layer = compositor.layer(strip);
            if (!layer.moving) {
                layer.position.setX(0);
                layer.moving = true;
            }
        }
    }
}
BENCHMARK(BM_ComposeFrame)->Args({ 1920, 1080 })->Args({ 720, 576 })->Unit(benchmark::kMillisecond)->Repetitions(5);

// A 60-second 1920x1080 file played as fast as it decodes through the
// control's own output pacing, with the on-air layers: every frame must reach
// the output (none dropped by mpv, none skipped by the compositor).
void BM_PlayThroughCompositor(benchmark::State& state)
{
    const QString file = benchClip("1920x1080", 60);
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.widget()->resize(1920, 1080);
        QWidget monitor; // the output is composed while a window shows it
        player.SetMonitorWindow(0, &monitor);
        player.SetPictureLayer(24, picture(3840, 60, QColor(0, 0, 80, 200)), 0, 900, -1, 255, -2, 0);
        for (int logo = 0; logo < 4; ++logo)
            player.SetPictureLayer(41 + logo, picture(200, 100, Qt::white, true), 40 + logo * 450, 40, KeyMagenta, 255, 0, 0);
        player.SetTextLayer(35, "Now: Evening News", 100, 780, "DejaVu Sans", 28, true, false, 0xFFFFFF, -1, 0, 0);
        bool ended = false;
        QObject::connect(&player, &Cadmer::MediaEnded, [&] { ended = true; });
        player.Open(file, 0, 0, 0);
        MpvPlayer* main = player.mainVideoPlayer();
        QElapsedTimer clock;
        clock.start();
        player.Play();
        while (!ended && clock.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = clock.elapsed() / 1000.0;
        state.counters["frames_composed"] = double(player.composedFrames());
        state.counters["frames_dropped"] = main ? double(main->droppedFrames()) : -1;
        state.counters["frames_skipped"] = double(player.skippedMainFrames());
        state.counters["fps"] = player.composedFrames() / seconds;
        player.SetMonitorWindow(0, nullptr);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_PlayThroughCompositor)->Iterations(1)->Unit(benchmark::kSecond);

// After the end of one entry, the next entry's first frame on the output.
void BM_NextEntryFirstFrame(benchmark::State& state)
{
    const QString first = benchClip("1920x1080", 1);
    const QString next = benchClip("1920x1080", 2);
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    CadmerPlayer player;
    player.widget()->resize(1920, 1080);
    bool ended = false;
    QObject::connect(&player, &Cadmer::MediaEnded, [&] { ended = true; });
    for (auto _ : state) {
        ended = false;
        player.Open(first, 0, 0, 0);
        player.Play();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QElapsedTimer clock;
        clock.start();
        player.Open(next, 0, 0, 0);
        player.Play();
        player.waitForMainFrame(5000);
        player.composeNextFrame();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_NextEntryFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}
