// The player control: composing output frames, the output at rest and playing
// through the compositor (entry changes: entry_change_bench.cpp).
#include "OutputAtRest.h"
#include "media/CadmerPlayer.h"
#include "media/Compositor.h"
#include "media/CompositorPictures.h"
#include "media/MpvPlayer.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <functional>
#include <sched.h>
#include <vector>

namespace {
constexpr int KeyMagenta = 16 + 16 * 65536;
constexpr int Green = 65280;

// A clip made once with ffmpeg and kept between runs: `video` is a lavfi
// source, encoded with x264 as a channel's files are, with a tone.
QString clip(const QString& name, const QString& video, int seconds)
{
    const QString file = keptClipFolder() + '/' + name + ".mp4";
    makeClip(file, { video, double(seconds), true, "veryfast" });
    return file;
}

// Moving picture and grain: every frame differs, as in a real programme.
QString realisticClip(int seconds, const QString& pattern = "testsrc2")
{
    return clip(QStringLiteral("%1-1080p-%2s").arg(pattern).arg(seconds),
        QStringLiteral("%1=size=1920x1080:rate=25,noise=alls=12:allf=t+u").arg(pattern), seconds);
}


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

QImage keyedVideoFrame(QSize size, int shade)
{
    QImage frame = picture(size.width(), size.height(), Qt::green);
    QPainter(&frame).fillRect(frame.rect().adjusted(200, 100, -200, -100), QColor(200, shade, 90));
    return frame;
}

// The on-air load, one layer of every kind: two full-width moving strips,
// four keyed logos, a text, a picture sequence, a chroma-keyed 1280x720
// video, a picture scaled to its rectangle, a half-transparent box and a
// window's contents, scaled to the frame.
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
    video.video = keyedVideoFrame(QSize(qRound(1280 * s), qRound(720 * s)), 120);
    video.videoSize = video.video.size();
    video.position = QPointF(320 * s, 180 * s);
    video.chromaColour = Green;
    video.chromaTolerance = 40;
    CompositorLayer& scaled = put(12, picture(320, 180, QColor(90, 160, 30)), 1500, 600);
    scaled.size = QSize(qRound(400 * s), qRound(225 * s));
    put(13, picture(qRound(600 * s), qRound(120 * s), QColor(0, 0, 0)), 660, 620).alpha = 128;
    put(50, picture(qRound(300 * s), qRound(200 * s), QColor(240, 240, 240)), 1560, 300);
}

// Runs `work` on one core, as the output's thread has it on a busy machine.
void onOneCore(const std::function<void()>& work)
{
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    sched_setaffinity(0, sizeof one, &one);
    work();
    sched_setaffinity(0, sizeof before, &before);
}

// The lightest load on air: the channel's logo over the programme.
void loadOneLogo(Compositor& compositor, QSize frame)
{
    const double s = frame.width() / 1920.0;
    CompositorLayer& logo = compositor.layer(41);
    logo.kind = CompositorLayer::Kind::Picture;
    logo.picture = Compositor::keyed(picture(qRound(200 * s), qRound(100 * s), Qt::white, true), KeyMagenta);
    logo.position = QPointF(40 * s, 40 * s);
}

// The compositor of a playing channel at `frame`'s size, with the twelve
// layers or the channel's logo alone. One `frame()` is one output frame: a
// new main frame and, with the twelve layers, a new frame of the keyed video
// (its chroma key made again) and the strips one step on. On air the layers
// are laid into the player's new frame, the pixels under them kept first
// with `keepUnder` (a frame that may be composed again: a still, a pause, a
// held end); with `ownFrame` (a Monitor window open) the frame is composed
// into one of its own.
struct ChannelOutput {
    Compositor compositor;
    QImage mains[2];
    QImage videos[2];
    bool hasVideo = false;
    bool ownFrame = false;
    bool keepUnder = false;
    int n = 0;

    ChannelOutput(QSize frame, int layers, bool intoOwnFrame = false, bool keep = false)
        : ownFrame(intoOwnFrame)
        , keepUnder(keep)
    {
        compositor.setFrameSize(frame);
        if (layers == 12) loadTwelveLayers(compositor, frame);
        else loadOneLogo(compositor, frame);
        // Opaque, as the players render them.
        mains[0] = picture(frame.width(), frame.height(), QColor(30, 60, 90)).convertToFormat(QImage::Format_RGB32);
        mains[1] = picture(frame.width(), frame.height(), QColor(90, 60, 30)).convertToFormat(QImage::Format_RGB32);
        const CompositorLayer* video = compositor.findLayer(11);
        hasVideo = video != nullptr;
        const QSize videoSize = video ? video->video.size() : QSize(16, 16);
        videos[0] = keyedVideoFrame(videoSize, 120);
        videos[1] = keyedVideoFrame(videoSize, 140);
    }

    const uchar* frame()
    {
        compositor.setMainFrame(mains[n % 2], true);
        if (hasVideo) compositor.layer(11).video = videos[n % 2];
        ++n;
        const QImage* laidOver = ownFrame ? nullptr : compositor.layOverMain(keepUnder);
        const uchar* composed = laidOver ? laidOver->constBits() : compositor.compose(nullptr, false).constBits();
        compositor.advance();
        for (int strip : { 24, 25 }) {
            CompositorLayer* layer = compositor.findLayer(strip) ? &compositor.layer(strip) : nullptr;
            if (layer && !layer->moving) {
                layer->position.setX(0);
                layer->moving = true;
            }
        }
        return composed;
    }

    // The memory floor of `frame()`: one plain copy of each picture a frame
    // of the channel reads as large as it is (the main frame, the video's
    // frame and the sequence's picture), alike taken in turn, into `target`.
    void copySources(QImage& target)
    {
        const auto copyInto = [&](const QImage& source) {
            std::memcpy(target.bits(), source.constBits(), size_t(std::min(source.sizeInBytes(), target.sizeInBytes())));
        };
        copyInto(mains[n % 2]);
        if (hasVideo) copyInto(videos[n % 2]);
        if (const CompositorLayer* sequence = compositor.findLayer(30)) copyInto(sequence->sequence.at(n % 25));
        ++n;
    }
};

// One output frame of a playing channel, on one core, on air (0) or into a
// frame of its own (1).
void BM_ComposeFrame(benchmark::State& state)
{
    ChannelOutput output(QSize(int(state.range(0)), int(state.range(1))), int(state.range(2)), state.range(3) == 1);
    onOneCore([&] {
        for (auto _ : state)
            benchmark::DoNotOptimize(output.frame());
    });
}
BENCHMARK(BM_ComposeFrame)
    ->Args({ 1920, 1080, 12, 0 })
    ->Args({ 720, 576, 12, 0 })
    ->Args({ 1920, 1080, 1, 0 })
    ->Args({ 720, 576, 1, 0 })
    ->Args({ 1920, 1080, 12, 1 })
    ->Args({ 720, 576, 12, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// The reference of the compose figures in the same run: one plain copy of an
// output frame into another, on one core.
void BM_FrameCopy(benchmark::State& state)
{
    const QImage source = picture(int(state.range(0)), int(state.range(1)), QColor(30, 60, 90));
    QImage target(source.size(), source.format());
    onOneCore([&] {
        for (auto _ : state) {
            std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
            benchmark::DoNotOptimize(target.constBits());
        }
    });
}
BENCHMARK(BM_FrameCopy)->Args({ 1920, 1080 })->Args({ 720, 576 })->Unit(benchmark::kMillisecond)->Repetitions(5);

// The compose figures and their reference taken in turn, a few frames of
// each at a time, so that a machine whose memory others share weighs on both
// alike: the medians of each and their ratio (`ratio`), in milliseconds of
// the thread's own processor time; beside them the plain copies of the
// pictures a frame reads whole (`sources_copy_ms`), and the frame composed
// into one of its own (`own_frame_ms`, as while a Monitor window is open).
// The frames of a playing clip (0) keep nothing; those that may be composed
// again (1: a still, a pause, a held end) keep the pixels under the layers.
void BM_ComposeAgainstCopy(benchmark::State& state)
{
    const QSize frame(int(state.range(0)), int(state.range(1)));
    ChannelOutput output(frame, int(state.range(2)), false, state.range(3) == 1);
    ChannelOutput monitored(frame, int(state.range(2)), true);
    const QImage source = picture(frame.width(), frame.height(), QColor(30, 60, 90));
    QImage target(source.size(), source.format());
    const auto threadMs = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    constexpr int Frames = 5;
    std::vector<double> composed, copied, floor, own;
    onOneCore([&] {
        for (auto _ : state) {
            double start = threadMs();
            for (int i = 0; i < Frames; ++i)
                benchmark::DoNotOptimize(output.frame());
            composed.push_back((threadMs() - start) / Frames);
            start = threadMs();
            for (int i = 0; i < Frames; ++i) {
                std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
                benchmark::DoNotOptimize(target.constBits());
            }
            copied.push_back((threadMs() - start) / Frames);
            start = threadMs();
            for (int i = 0; i < Frames; ++i) {
                output.copySources(target);
                benchmark::DoNotOptimize(target.constBits());
            }
            floor.push_back((threadMs() - start) / Frames);
            start = threadMs();
            for (int i = 0; i < Frames; ++i)
                benchmark::DoNotOptimize(monitored.frame());
            own.push_back((threadMs() - start) / Frames);
        }
    });
    const auto median = [](std::vector<double> times) {
        std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    state.counters["compose_ms"] = median(composed);
    state.counters["copy_ms"] = median(copied);
    state.counters["ratio"] = median(composed) / median(copied);
    state.counters["sources_copy_ms"] = median(floor);
    state.counters["own_frame_ms"] = median(own);
}
BENCHMARK(BM_ComposeAgainstCopy)
    ->Args({ 1920, 1080, 12, 0 })
    ->Args({ 1920, 1080, 12, 1 })
    ->Args({ 720, 576, 12, 0 })
    ->Args({ 720, 576, 12, 1 })
    ->Args({ 1920, 1080, 1, 0 })
    ->Args({ 720, 576, 1, 0 })
    ->Iterations(300)
    ->Repetitions(5);

// The chroma key of one new 1280x720 video frame, on one core.
void BM_ChromaKey720p(benchmark::State& state)
{
    const QImage source = keyedVideoFrame(QSize(1280, 720), 120);
    QImage target;
    onOneCore([&] {
        for (auto _ : state) {
            Compositor::chromaKey(source, target, Green, 40);
            benchmark::DoNotOptimize(target.constBits());
        }
    });
}
BENCHMARK(BM_ChromaKey720p)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A sequence of 25 pictures on disk for the player's sequence layer.
QString sequencePattern(QSize size)
{
    const QString folder
        = keptClipFolder() + QStringLiteral("/sequence-%1x%2").arg(size.width()).arg(size.height());
    if (!QFileInfo::exists(folder + "/s24.png")) {
        QDir().mkpath(folder);
        for (int i = 0; i < 25; ++i)
            picture(size.width(), size.height(), QColor(10 * i, 40, 120, 180))
                .save(folder + QStringLiteral("/s%1.png").arg(i, 2, 10, QChar('0')));
    }
    return folder + "/*.png";
}

// The twelve layers through the control's own calls, with a looping
// chroma-keyed 1280x720 clip on a media layer.
void setTwelveLayers(CadmerPlayer& player, QWidget& window)
{
    for (int strip = 0; strip < 2; ++strip)
        player.SetPictureLayer(
            24 + strip, picture(3840, 60, QColor(0, 0, 80, 200)), 0, 900 + strip * 70, -1, 255, -2, 0);
    for (int logo = 0; logo < 4; ++logo)
        player.SetPictureLayer(
            41 + logo, picture(200, 100, Qt::white, true), 40 + logo * 450, 40, KeyMagenta, 255, 0, 0);
    player.SetTextLayer(
        35, "Now: Evening News  Next: Weather", 100, 780, "DejaVu Sans", 28, true, false, 0xFFFFFF, -1, 0, 0);
    player.SetSequenceLayer(30, sequencePattern(QSize(1920, 150)), 0, 760, -1, 255, 1);
    player.SetMediaLayer(
        11, clip("keyed-720p-10s", "testsrc2=size=1280x720:rate=25", 10), 320, 180, -1, 255, 1);
    player.SetChromaKey(11, Green, 40);
    player.SetPictureLayer(12, picture(320, 180, QColor(90, 160, 30)), 1500, 600, -1, 255, 0, 0);
    player.SetLayerRect(12, 1500, 600, 400, 225, 0, 0);
    player.SetPictureLayer(13, picture(600, 120, Qt::black), 660, 620, -1, 128, 0, 0);
    window.resize(300, 200);
    player.SetWindowLayer(50, &window);
}

// The output at rest: a still picture with the static layers, shown full
// size; nothing changes, so nothing should be composed.
void BM_IdleOutputCpu(benchmark::State& state)
{
    const QString still = keptClipFolder() + "/still-1080p.png";
    if (!QFileInfo::exists(still)) picture(1920, 1080, QColor(30, 60, 90)).save(still);
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.widget()->resize(1920, 1080);
        player.widget()->show();
        for (int logo = 0; logo < 4; ++logo)
            player.SetPictureLayer(41 + logo, picture(200, 100, Qt::white, true), 40 + logo * 450, 40, KeyMagenta, 255, 0, 0);
        player.SetTextLayer(35, "Now: Evening News", 100, 780, "DejaVu Sans", 28, true, false, 0xFFFFFF, -1, 0, 0);
        measureOutputAtRest(state, player, [&] {
            player.Open(still, 0, 0, 0);
            player.Play();
        });
        player.widget()->hide();
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_IdleOutputCpu)->Iterations(1)->Unit(benchmark::kSecond);

// A 60-second 1920x1080 25 fps programme with grain, played as fast as it
// decodes through the control's own output pacing, with the twelve layers,
// painted full size on the control's widget: every frame must reach the
// output (none dropped by mpv, none skipped by the compositor) and be painted.
void BM_PlayThroughCompositor(benchmark::State& state)
{
    const QString file = realisticClip(60);
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.widget()->resize(1920, 1080);
        player.widget()->show();
        QWidget window;
        setTwelveLayers(player, window);
        bool ended = false;
        QObject::connect(&player, &Cadmer::MediaEnded, [&] { ended = true; });
        player.Open(file, 0, 0, 0);
        MpvPlayer* main = player.mainVideoPlayer();
        const quint64 composedBefore = player.composedFrames();
        const quint64 paintedBefore = player.paintedFrames();
        const double cpu = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        player.Play();
        // The end is told when the last frame is decoded; the frames still on their way are waited for.
        serveUntil([&] { return ended && main->frameCount() >= 1500; }, 300000);
        const double seconds = clock.elapsed() / 1000.0;
        state.counters["video_frames"] = double(main->frameCount());
        state.counters["frames_composed"] = double(player.composedFrames() - composedBefore);
        state.counters["frames_painted"] = double(player.paintedFrames() - paintedBefore);
        state.counters["frames_dropped"] = double(main->droppedFrames());
        state.counters["frames_skipped"] = double(player.skippedMainFrames());
        state.counters["fps"] = main->frameCount() / seconds;
        state.counters["cores_busy"] = (processCpuSeconds() - cpu) / seconds;
        player.widget()->hide();
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_PlayThroughCompositor)->Iterations(1)->Unit(benchmark::kSecond);

}
