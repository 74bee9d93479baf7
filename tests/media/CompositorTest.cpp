#include "CadmerTestMedia.h"
#include "media/CadmerPlayer.h"
#include "media/CadmerView.h"
#include "media/Compositor.h"
#include "support/ServeUntil.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
constexpr int KeyMagenta = 16 + 16 * 65536; // RGB(16,0,16), the animated logos' key colour
constexpr int Green = 65280;

QImage filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor at(const QImage& frame, int x, int y) { return QColor(frame.pixel(x, y)); }

// A 100x80 output over a blue main video.
struct Output {
    Compositor compositor;
    Output()
    {
        compositor.setFrameSize({ 100, 80 });
        compositor.setMainFrame(filled(100, 80, Qt::blue).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    CompositorLayer& picture(int number, const QImage& image, int x, int y, int keyColour = -1)
    {
        CompositorLayer& layer = compositor.layer(number);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = Compositor::keyed(image, keyColour);
        layer.position = QPointF(x, y);
        return layer;
    }
};
}

TEST(Compositor, KeyedPictureShowsTheVideoThroughItsKeyedPixels)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.Open(media.picture(Qt::red), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    QImage logo = filled(40, 20, Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            logo.setPixel(x, y, qRgb(16, 0, 16));
    player.SetPictureLayer(41, logo, 10, 10, KeyMagenta, 255, 0, 0);
    const QImage& frame = player.composeNextFrame();
    EXPECT_EQ(at(frame, 15, 15), QColor(Qt::red)); // keyed: the video
    EXPECT_EQ(at(frame, 45, 15), QColor(Qt::white)); // the logo
    EXPECT_EQ(at(frame, 100, 100), QColor(Qt::red));
}

TEST(Compositor, AlphaBlendsAndZeroHides)
{
    Output out;
    CompositorLayer& layer = out.picture(14, filled(10, 10, Qt::white), 0, 0);
    layer.alpha = 128;
    const QColor blended = at(out.compositor.compose(), 5, 5);
    EXPECT_NEAR(blended.red(), 128, 2);
    EXPECT_NEAR(blended.green(), 128, 2);
    EXPECT_EQ(blended.blue(), 255);
    layer.alpha = 0;
    EXPECT_EQ(at(out.compositor.compose(), 5, 5), QColor(Qt::blue));
}

TEST(Compositor, LayersStackInNumberOrder)
{
    Output out;
    out.picture(20, filled(10, 10, Qt::red), 0, 0);
    out.picture(10, filled(20, 20, Qt::green), 0, 0);
    const QImage& frame = out.compositor.compose();
    EXPECT_EQ(at(frame, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(frame, 15, 15), QColor(Qt::green));
    EXPECT_EQ(at(frame, 50, 50), QColor(Qt::blue));
}

TEST(Compositor, ChromaKeyShowsWhatIsUnderTheLayer)
{
    Output out;
    out.picture(5, filled(50, 50, Qt::red), 0, 0);
    CompositorLayer& keyedLayer = out.picture(6, filled(50, 50, QColor(20, 240, 10)), 0, 0);
    keyedLayer.picture.setPixel(40, 40, qRgb(200, 200, 200));
    keyedLayer.chromaColour = Green;
    keyedLayer.chromaTolerance = 40;
    const QImage& frame = out.compositor.compose();
    EXPECT_EQ(at(frame, 10, 10), QColor(Qt::red)); // near green: keyed
    EXPECT_EQ(at(frame, 40, 40), QColor(200, 200, 200)); // far from green: kept
    keyedLayer.chromaTolerance = 5;
    EXPECT_EQ(at(out.compositor.compose(), 10, 10), QColor(20, 240, 10)); // outside the tolerance
}

TEST(Compositor, KeyedMainVideoShowsItsBackdrop)
{
    Output out;
    out.compositor.setMainFrame(filled(100, 80, Qt::green).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    out.picture(49, filled(100, 80, Qt::red), 0, 0);
    out.picture(41, filled(10, 10, Qt::white), 0, 0);
    out.compositor.setMainChromaKey(Green, 30);
    const QImage& frame = out.compositor.compose();
    EXPECT_EQ(at(frame, 50, 50), QColor(Qt::red));
    EXPECT_EQ(at(frame, 5, 5), QColor(Qt::white)); // the logos stay over the video
    out.compositor.setMainChromaKey(-1, -1);
    EXPECT_EQ(at(out.compositor.compose(), 50, 50), QColor(Qt::red)); // unkeyed, 49 lies over the video again
}

// Each of red, green and blue within the tolerance of the key's keys a
// pixel, at either edge of the range and on any pixel of a line.
TEST(Compositor, ChromaKeyTakesEachChannelWithinTheTolerance)
{
    const int key = 40 | 200 << 8 | 90 << 16; // RGB(40, 200, 90)
    struct Case {
        QRgb pixel;
        int tolerance;
        bool keyed;
    };
    const Case cases[] = { { qRgb(40, 200, 90), 0, true }, { qRgb(41, 200, 90), 0, false },
        { qRgb(10, 230, 60), 30, true }, { qRgb(70, 170, 120), 30, true }, { qRgb(9, 200, 90), 30, false },
        { qRgb(40, 231, 90), 30, false }, { qRgb(40, 200, 121), 30, false }, { qRgb(255, 200, 90), 215, true },
        { qRgb(255, 200, 90), 214, false }, { qRgb(0, 0, 0), 300, true } };
    for (const Case& test : cases) {
        QImage line(7, 1, QImage::Format_ARGB32_Premultiplied); // vectors of four and a rest
        line.fill(test.pixel);
        QImage keyed;
        Compositor::chromaKey(line, keyed, key, test.tolerance);
        for (int x = 0; x < line.width(); ++x)
            EXPECT_EQ(keyed.pixel(x, 0), test.keyed ? 0u : test.pixel) << x << ' ' << test.tolerance;
    }
}

// A keyed video (keyed straight onto the frame) lands as its keyed picture
// would, wherever it lies on the frame.
TEST(Compositor, KeyedVideoLandsAsItsKeyedPicture)
{
    QImage video = filled(40, 30, QColor(20, 240, 20)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 8; y < 22; ++y)
        for (int x = 10; x < 30; ++x)
            video.setPixel(x, y, qRgb(200, 30 + x, 90));
    QImage keyedPicture;
    Compositor::chromaKey(video, keyedPicture, Green, 40);
    for (const QPoint place : { QPoint(10, 10), QPoint(-15, -5), QPoint(80, 60) }) {
        Output keyed, reference;
        CompositorLayer& layer = keyed.compositor.layer(11);
        layer.kind = CompositorLayer::Kind::Video;
        layer.video = video;
        layer.videoSize = video.size();
        layer.position = place;
        layer.chromaColour = Green;
        layer.chromaTolerance = 40;
        reference.picture(11, keyedPicture, place.x(), place.y());
        EXPECT_EQ(keyed.compositor.compose(), reference.compositor.compose()) << place.x();
    }
}

TEST(Compositor, VideoRectAndLayerRectPlaceTheirPictures)
{
    Output out;
    out.compositor.setVideoRect(QRect(50, 0, 50, 40));
    out.compositor.setMainFrame(filled(50, 40, Qt::blue).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    CompositorLayer& layer = out.picture(11, filled(10, 10, Qt::red), 0, 0);
    // The rectangle is in output pixels; a source the size of the frame shows the whole picture.
    layer.position = QPointF(20, 20);
    layer.size = QSize(40, 40);
    layer.reference = QSize(100, 80);
    const QImage& frame = out.compositor.compose();
    EXPECT_EQ(at(frame, 10, 10), QColor(Qt::black)); // outside the video rectangle
    EXPECT_EQ(at(frame, 70, 10), QColor(Qt::blue));
    EXPECT_EQ(at(frame, 21, 21), QColor(Qt::red));
    EXPECT_EQ(at(frame, 59, 59), QColor(Qt::red));
    EXPECT_EQ(at(frame, 61, 61), QColor(Qt::black));
}

// A source size smaller than the frame shows that much of the picture's
// centre (the crop montages, the centre block, the half-size clip sources).
TEST(Compositor, SourceSizeShowsTheCentreOfThePicture)
{
    QImage stripes(40, 10, QImage::Format_RGB32);
    const QColor colours[4] { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            stripes.setPixelColor(x, y, colours[x / 10]);
    const auto shown = [&](QSize source) {
        Output out;
        CompositorLayer& layer = out.picture(11, stripes, 0, 0);
        layer.size = QSize(100, 80);
        layer.reference = source;
        const QImage& frame = out.compositor.compose();
        return QList<QColor> { at(frame, 5, 40), at(frame, 45, 40), at(frame, 55, 40), at(frame, 95, 40) };
    };
    EXPECT_EQ(shown(QSize(0, 0)), QList<QColor>({ Qt::red, Qt::green, Qt::blue, Qt::yellow }));
    EXPECT_EQ(shown(QSize(100, 80)), QList<QColor>({ Qt::red, Qt::green, Qt::blue, Qt::yellow }));
    // One pixel is no part anyone shows: the news bands' sequences mean the whole picture.
    EXPECT_EQ(shown(QSize(1, 1)), QList<QColor>({ Qt::red, Qt::green, Qt::blue, Qt::yellow }));
    EXPECT_EQ(shown(QSize(50, 80)), QList<QColor>({ Qt::green, Qt::green, Qt::blue, Qt::blue }));
    // A source wider than the frame shows the whole picture, not beyond it.
    EXPECT_EQ(shown(QSize(300, 80)).first(), QColor(Qt::red));
}

TEST(CadmerPlayerLayers, TextLayerDrawsInItsColourAndEmptyTextClears)
{
    CadmerPlayer player;
    player.widget()->resize(200, 60);
    player.SetTextLayer(35, "HHHH", 10, 10, "DejaVu Sans", 20, true, false, 0x00FFFF, -1, 0, 0);
    const QImage& frame = player.composeNextFrame();
    int yellow = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor c = at(frame, x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 50) {
                ++yellow;
                EXPECT_GE(x, 10);
                EXPECT_GE(y, 10);
            }
        }
    EXPECT_GT(yellow, 50);
    player.SetTextLayer(35, "", 0, 0, "", 0, false, false, 0, -1, 0, 0);
    EXPECT_EQ(at(player.composeNextFrame(), 20, 20), QColor(Qt::black));
}

TEST(CadmerPlayerLayers, MovingPictureStepsEachFrameAndReportsItsPassOnce)
{
    CadmerPlayer player;
    player.widget()->resize(100, 50);
    QList<int> passed, scrolled;
    QObject::connect(&player, &Cadmer::LayerPassEnded, [&](int layer) { passed << layer; });
    QObject::connect(&player, &Cadmer::LayerScrollEnded, [&](int layer) { scrolled << layer; });
    player.SetPictureLayer(24, filled(10, 10, Qt::white), 20, 0, -1, 255, -4, 0);
    for (int frame = 0; frame < 3; ++frame) {
        const QImage& out = player.composeNextFrame();
        const int left = 20 - 4 * frame;
        EXPECT_EQ(at(out, left, 5), QColor(Qt::white)) << frame;
        EXPECT_EQ(at(out, left + 10, 5), QColor(Qt::black)) << frame;
    }
    // From x 8 it needs five more steps to pass x 0 completely.
    for (int frame = 0; frame < 4; ++frame)
        player.composeNextFrame();
    EXPECT_TRUE(passed.isEmpty());
    player.composeNextFrame();
    EXPECT_EQ(passed, QList<int>({ 24 }));
    for (int frame = 0; frame < 5; ++frame)
        player.composeNextFrame();
    EXPECT_EQ(passed.size(), 1);

    player.SetPictureLayer(25, filled(10, 10, Qt::white), 0, 45, -1, 255, 0, 5);
    player.composeNextFrame();
    player.composeNextFrame();
    EXPECT_EQ(scrolled, QList<int>({ 25 }));
    EXPECT_EQ(passed.size(), 1);
}

// A window's pushes show its contents where the family's placement put the
// layer (not where the box sits on the output window), keyed as it was put up.
TEST(CadmerPlayerLayers, WindowPushesKeepTheLayersPlaceSizeAndKey)
{
    QWidget output;
    output.resize(100, 80);
    QWidget box(&output);
    box.setGeometry(30, 20, 10, 10);
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::red);
    box.setPalette(palette);
    CadmerPlayer player;
    player.widget()->resize(100, 80);
    player.SetPictureLayer(26, box.grab().toImage(), 60, 50, 0, 255, 0, 0);
    player.SetWindowLayer(26, &box);
    QImage frame = player.composeNextFrame().copy();
    EXPECT_EQ(at(frame, 65, 55), QColor(Qt::red));
    EXPECT_EQ(at(frame, 35, 25), QColor(Qt::black));

    player.SetLayerRect(26, 0, 0, 20, 20, 0, 0);
    palette.setColor(QPalette::Window, Qt::green);
    box.setPalette(palette);
    player.SetWindowLayer(26, &box); // pushed again: new contents, same rectangle
    frame = player.composeNextFrame().copy();
    EXPECT_EQ(at(frame, 15, 15), QColor(Qt::green));
    EXPECT_EQ(at(frame, 65, 55), QColor(Qt::black));

    // Black was the key colour of the placement: the pushed black is keyed out too.
    player.SetPictureLayer(20, filled(100, 80, Qt::blue), 0, 0, -1, 255, 0, 0);
    palette.setColor(QPalette::Window, Qt::black);
    box.setPalette(palette);
    player.SetWindowLayer(26, &box);
    EXPECT_EQ(at(player.composeNextFrame(), 5, 5), QColor(Qt::blue));
}

// An opaque main video (as the players render it) is copied straight into
// what the painter draws on: it lands as the painter would draw it, at the
// output's place in the window, under the layers, and only in the part
// being painted.
TEST(Compositor, AnOpaqueMainVideoIsCopiedWhereThePainterWouldDrawIt)
{
    Output out;
    out.compositor.setMainFrame(filled(100, 80, Qt::blue));
    out.picture(41, filled(10, 10, Qt::white), 5, 5);
    const auto drawn = [&](bool clipped) {
        QImage window(120, 100, QImage::Format_RGB32);
        window.fill(Qt::red);
        QPainter painter(&window);
        painter.translate(10, 20);
        if (clipped) painter.setClipRect(QRect(-10, -20, 120, 100)); // the painter draws it itself
        out.compositor.draw(painter);
        return window;
    };
    const QImage copied = drawn(false);
    EXPECT_EQ(copied, drawn(true));
    EXPECT_EQ(at(copied, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(copied, 12, 22), QColor(Qt::blue));
    EXPECT_EQ(at(copied, 17, 27), QColor(Qt::white));
    EXPECT_EQ(at(copied, 109, 99), QColor(Qt::blue));

    // The control's widget painted at its place in a window (the painter
    // redirected there, as into a window's store) shows the same.
    CadmerView view;
    view.resize(100, 80);
    view.showComposition([&](QPainter& painter) { out.compositor.draw(painter); });
    QImage window(120, 100, QImage::Format_RGB32);
    window.fill(Qt::red);
    view.render(&window, QPoint(10, 20));
    EXPECT_EQ(window, copied);

    // A window painting part of itself: nothing lands beyond that part.
    QImage part(100, 80, QImage::Format_RGB32);
    part.fill(Qt::red);
    view.render(&part, QPoint(30, 30), QRegion(30, 30, 20, 20));
    EXPECT_EQ(at(part, 35, 35), QColor(Qt::blue));
    EXPECT_EQ(at(part, 29, 35), QColor(Qt::red));
    EXPECT_EQ(at(part, 35, 50), QColor(Qt::red));
    EXPECT_EQ(at(part, 5, 5), QColor(Qt::red));
}

// The output is laid into the window's store with no painter: where the
// control's widget sits in its window, only in the part being painted, and
// never over a box that lies on top of it.
TEST(Compositor, TheOutputIsLaidIntoTheWindowsStoreWhereTheWidgetSits)
{
    Output out;
    out.compositor.setMainFrame(filled(100, 80, Qt::blue));
    QWidget window;
    window.resize(120, 100);
    CadmerView view(&window);
    view.setGeometry(10, 20, 100, 80);
    QWidget box(&window); // a holder box over the video
    box.setGeometry(70, 60, 20, 20);
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    box.setPalette(palette);
    window.show();
    ASSERT_TRUE(serveUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    int intoStore = 0;
    view.showComposition([&](QPainter& painter) { out.compositor.draw(painter); },
        [&](QImage& store, const QPoint& origin, const QRegion& clip) {
            const bool copied = out.compositor.drawInto(store, origin, clip);
            intoStore += copied;
            return copied;
        });
    const auto shown = [&] { return static_cast<QImage*>(window.backingStore()->paintDevice())->copy(); };
    QImage store = shown();
    EXPECT_EQ(intoStore, 1);
    EXPECT_EQ(at(store, 10, 20), QColor(Qt::blue));
    EXPECT_EQ(at(store, 109, 99), QColor(Qt::blue));
    EXPECT_NE(at(store, 9, 19), QColor(Qt::blue));
    EXPECT_EQ(at(store, 75, 65), QColor(Qt::yellow)); // the box, not the video under it

    // Part of the widget painted again: the new frame lands there alone.
    out.compositor.setMainFrame(filled(100, 80, Qt::green));
    view.repaint(QRect(20, 10, 20, 20));
    store = shown();
    EXPECT_EQ(intoStore, 2);
    EXPECT_EQ(at(store, 35, 35), QColor(Qt::green));
    EXPECT_EQ(at(store, 29, 35), QColor(Qt::blue));
    EXPECT_EQ(at(store, 35, 50), QColor(Qt::blue));
    EXPECT_EQ(at(store, 75, 65), QColor(Qt::yellow));

    // With a layer over it too.
    out.picture(41, filled(10, 10, Qt::white), 5, 5);
    view.repaint();
    store = shown();
    EXPECT_EQ(intoStore, 3);
    EXPECT_EQ(at(store, 10, 20), QColor(Qt::green));
    EXPECT_EQ(at(store, 17, 27), QColor(Qt::white));
    EXPECT_EQ(at(store, 75, 65), QColor(Qt::yellow));
}
