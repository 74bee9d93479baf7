// The composed frame holds, to the byte, what QPainter draws for the same
// layers: premultiplied pictures and opaque videos at every kind of alpha,
// unscaled, scaled, cut to a part, keyed, partly off the frame.
#include "media/Compositor.h"

#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {
constexpr QSize Frame(160, 100);

// Random pixels: premultiplied with fully transparent and opaque columns
// among them, or opaque.
QImage noise(QSize size, bool premultiplied, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 v = random.generate();
            const int a = !premultiplied || x % 5 == 0 ? 255 : x % 7 == 0 ? 0 : int(v >> 24);
            line[x] = qRgba(int(v & 0xff) * a / 255, int(v >> 8 & 0xff) * a / 255, int(v >> 16 & 0xff) * a / 255, a);
        }
    }
    return image;
}

struct Case {
    const char* name;
    bool video; // an opaque video frame, else a premultiplied picture
    QPoint at;
    QSize size; // -1: the source's own
    QSize reference; // the part shown; empty: all
    bool keyed;
};

int keyOf(QRgb pixel) { return qBlue(pixel) << 16 | qGreen(pixel) << 8 | qRed(pixel); }

// An opaque frame as mpv renders it: its alpha bytes left 0.
QImage withoutAlpha(const QImage& image)
{
    QImage bare = image.copy();
    for (int y = 0; y < bare.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(bare.scanLine(y));
        for (int x = 0; x < bare.width(); ++x)
            line[x] &= 0x00ffffffu;
    }
    return bare;
}
}

TEST(CompositorPixels, LayersLandAsQPainterDrawsThem)
{
    const Case cases[] = {
        { "picture", false, { 30, 20 }, { -1, -1 }, {}, false },
        { "picture off the corner", false, { -25, -12 }, { -1, -1 }, {}, false },
        { "picture scaled", false, { 12, 8 }, { 97, 41 }, {}, false },
        { "picture part", false, { 100, 50 }, { 90, 60 }, { 80, 50 }, false },
        { "picture keyed", false, { 40, 30 }, { -1, -1 }, {}, true },
        { "video", true, { 80, -10 }, { -1, -1 }, {}, false },
        { "video scaled off the edge", true, { 120, 70 }, { 131, 77 }, {}, false },
        { "video keyed", true, { 10, 60 }, { -1, -1 }, {}, true },
        { "video keyed scaled", true, { -7, 3 }, { 140, 90 }, {}, true },
        { "video keyed part", true, { 20, 20 }, { 60, 40 }, { 80, 50 }, true },
    };
    const QImage main = noise(Frame, false, 1);
    for (const Case& test : cases) {
        for (int alpha : { 255, 254, 200, 129, 128, 64, 2, 1 }) {
            const QImage source = noise({ 60, 40 }, !test.video, 7);
            Compositor compositor;
            compositor.setFrameSize(Frame);
            compositor.setMainFrame(main);
            CompositorLayer& layer = compositor.layer(11);
            layer.kind = test.video ? CompositorLayer::Kind::Video : CompositorLayer::Kind::Picture;
            (test.video ? layer.video : layer.picture) = source;
            layer.videoSize = source.size();
            layer.position = test.at;
            layer.size = test.size;
            layer.reference = test.reference;
            layer.alpha = alpha;
            const int key = keyOf(source.pixel(3, 3));
            if (test.keyed) {
                layer.chromaColour = key;
                layer.chromaTolerance = 70;
            }
            // What the painter draws: the video, then the layer in its place at its opacity.
            QImage painted(Frame, QImage::Format_ARGB32_Premultiplied);
            {
                QPainter painter(&painted);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, 0, main);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                QImage picture = source;
                if (test.keyed) Compositor::chromaKey(source, picture, key, 70);
                const QRect rect = compositor.layerRect(layer);
                const QRect part = compositor.shownPart(layer, picture.size());
                painter.setOpacity(alpha / 255.0);
                if (part.size() == rect.size()) painter.drawImage(rect.topLeft(), picture, part);
                else painter.drawImage(rect, picture, part);
            }
            EXPECT_EQ(compositor.compose(), painted) << test.name << ", alpha " << alpha;
        }
    }
}

// A keyed main video shows its backdrop through its keyed pixels and the
// layers above it over both, as the painter would draw them.
TEST(CompositorPixels, AKeyedMainVideoLandsOverItsBackdrop)
{
    const QImage main = noise(Frame, false, 2);
    const QImage backdrop = noise(Frame, true, 3);
    const QImage logo = noise({ 30, 20 }, true, 4);
    const int key = keyOf(main.pixel(0, 0));
    Compositor compositor;
    compositor.setFrameSize(Frame);
    compositor.setMainFrame(main);
    compositor.setMainPlace(3, false);
    compositor.setMainChromaKey(key, 90);
    for (auto [number, picture] : { std::pair { 49, backdrop }, std::pair { 41, logo } }) {
        CompositorLayer& layer = compositor.layer(number);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = picture;
        layer.position = QPointF(5, 6);
    }
    QImage keyedMain;
    Compositor::chromaKey(main, keyedMain, key, 90);
    QImage painted(Frame, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::black);
    {
        QPainter painter(&painted);
        painter.drawImage(5, 6, backdrop);
        painter.drawImage(0, 0, keyedMain);
        painter.drawImage(5, 6, logo);
    }
    EXPECT_EQ(compositor.compose(), painted);
}

// The players' frames leave their alpha bytes unset: they land as the same
// frames made opaque, however they are laid.
TEST(CompositorPixels, AFrameWithoutAlphaBytesLandsAsAnOpaqueOne)
{
    const QImage opaque = noise(Frame, false, 5);
    const QImage bare = withoutAlpha(opaque);
    const auto composed = [&](const QImage& video, auto place) {
        Compositor compositor;
        compositor.setFrameSize(Frame);
        compositor.setMainFrame(video);
        CompositorLayer& layer = compositor.layer(11);
        layer.kind = CompositorLayer::Kind::Video;
        layer.video = video.copy(0, 0, 60, 40);
        layer.videoSize = layer.video.size();
        layer.position = QPointF(20, 30);
        place(compositor, layer);
        return compositor.compose().copy();
    };
    const std::function<void(Compositor&, CompositorLayer&)> places[] = {
        [](Compositor&, CompositorLayer&) {},
        [](Compositor&, CompositorLayer& layer) { layer.alpha = 128; },
        [](Compositor&, CompositorLayer& layer) { layer.size = QSize(90, 70); },
        [&](Compositor&, CompositorLayer& layer) {
            layer.chromaColour = keyOf(opaque.pixel(2, 2));
            layer.chromaTolerance = 80;
        },
        [&](Compositor&, CompositorLayer& layer) {
            layer.chromaColour = keyOf(opaque.pixel(2, 2));
            layer.chromaTolerance = 80;
            layer.size = QSize(90, 70);
        },
        [&](Compositor& compositor, CompositorLayer&) { compositor.setMainChromaKey(keyOf(opaque.pixel(1, 1)), 60); },
        [&](Compositor& compositor, CompositorLayer&) { compositor.setVideoRect(QRect(10, 10, 100, 60)); },
    };
    int n = 0;
    for (const auto& place : places) {
        const QImage fromBare = composed(bare, place);
        EXPECT_EQ(fromBare, composed(opaque, place)) << n;
        EXPECT_EQ(fromBare.pixel(0, 0) >> 24, 0xffu) << n++;
    }
}

// A premultiplied picture without a transparent pixel covers what lies under
// it whole: the frame is as the painter draws every layer in turn.
TEST(CompositorPixels, AnOpaquePictureCoversTheLayersUnderIt)
{
    const QImage main = noise(Frame, false, 6);
    const QImage under = noise({ 50, 30 }, true, 7);
    const QImage cover = noise({ 80, 60 }, false, 8).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Compositor compositor;
    compositor.setFrameSize(Frame);
    compositor.setMainFrame(main);
    for (auto [number, picture, at] : { std::tuple { 20, under, QPoint(30, 20) }, std::tuple { 21, cover, QPoint(20, 10) } }) {
        CompositorLayer& layer = compositor.layer(number);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = picture;
        layer.position = at;
    }
    QImage painted = main.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&painted);
        painter.drawImage(30, 20, under);
        painter.drawImage(20, 10, cover);
    }
    EXPECT_EQ(compositor.compose(), painted);
    compositor.layer(21).alpha = 200; // no longer covering
    painted = main.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&painted);
        painter.drawImage(30, 20, under);
        painter.setOpacity(200 / 255.0);
        painter.drawImage(20, 10, cover);
    }
    EXPECT_EQ(compositor.compose(), painted);
}

namespace {
// One layer of a stack: an opaque video, a premultiplied picture, or one
// opaque all over (premultiplied, without a transparent pixel).
struct StackLayer {
    enum Source { Video, Picture, Cover } source;
    QRect rect; // its size -1: the source's own
    int alpha;
    bool keyed;
};

struct Stack {
    const char* name;
    std::vector<StackLayer> layers;
    QRect videoRect; // empty: the whole frame
};

// A keyed layer's source holds a band of its key colour (runs keyed whole)
// among noise the tolerance mostly leaves.
constexpr int StackTolerance = 40;

QImage stackSource(const StackLayer& layer, quint32 seed)
{
    QImage image = noise({ 64, 40 }, layer.source == StackLayer::Picture, seed);
    if (layer.source == StackLayer::Cover) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (layer.keyed) QPainter(&image).fillRect(8, 0, 24, 40, image.pixel(3, 3));
    return image;
}

// Random stacks of two to five layers anywhere on and off the frame.
std::vector<Stack> randomStacks(int count)
{
    QRandomGenerator random(11);
    const int alphas[] = { 255, 255, 200, 128, 1 };
    std::vector<Stack> stacks;
    for (int n = 0; n < count; ++n) {
        Stack stack { "random", {}, {} };
        if (random.bounded(4) == 0) stack.videoRect = QRect(random.bounded(40), random.bounded(30), 100, 60);
        for (int i = 0, layers = 2 + random.bounded(4); i < layers; ++i) {
            const bool scaled = random.bounded(3) == 0;
            stack.layers.push_back({ StackLayer::Source(random.bounded(3)),
                QRect(random.bounded(-30, 150), random.bounded(-20, 90), scaled ? random.bounded(20, 120) : -1,
                    scaled ? random.bounded(10, 80) : -1),
                alphas[random.bounded(5)], random.bounded(2) == 1 });
        }
        stacks.push_back(stack);
    }
    return stacks;
}
}

namespace {
// An opaque frame whatever its alpha bytes hold, as a premultiplied one.
QImage opaque(const QImage& image)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = in[x] | 0xff000000u;
    }
    return out;
}

// The frame of `main` and the stack's layers composed, and as the painter
// draws them in turn; then laid into a store bigger by 10 pixels each way,
// at (5, 5), within `clip`, and as the painter clips it.
void expectStackLandsAsPainted(const Stack& stack, const QImage& main, quint32 seed, const QRegion& clip)
{
    using L = StackLayer;
    const QSize frame = main.size();
    Compositor compositor;
    compositor.setFrameSize(frame);
    compositor.setMainFrame(main);
    compositor.setVideoRect(stack.videoRect);
    QImage painted(frame, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::black);
    QPainter painter(&painted);
    painter.drawImage(compositor.videoRect(), main);
    for (size_t i = 0; i < stack.layers.size(); ++i) {
        const StackLayer& given = stack.layers[i];
        const QImage source = stackSource(given, seed + quint32(i));
        CompositorLayer& layer = compositor.layer(11 + int(i));
        layer.kind = given.source == L::Video ? CompositorLayer::Kind::Video : CompositorLayer::Kind::Picture;
        (given.source == L::Video ? layer.video : layer.picture) = source;
        layer.videoSize = source.size();
        layer.position = given.rect.topLeft();
        layer.size = given.rect.size();
        layer.alpha = given.alpha;
        QImage picture = source;
        if (given.keyed) {
            layer.chromaColour = keyOf(source.pixel(3, 3));
            layer.chromaTolerance = StackTolerance;
            Compositor::chromaKey(source, picture, layer.chromaColour, StackTolerance);
        }
        const QRect rect = compositor.layerRect(layer);
        painter.setOpacity(given.alpha / 255.0);
        if (rect.size() == picture.size()) painter.drawImage(rect.topLeft(), picture);
        else painter.drawImage(rect, picture);
    }
    painter.end();
    EXPECT_EQ(compositor.compose(), painted) << stack.name << " " << seed;
    QImage store(frame + QSize(10, 10), QImage::Format_RGB32);
    store.fill(Qt::red);
    ASSERT_TRUE(compositor.drawInto(store, QPoint(5, 5), clip));
    QImage expected(store.size(), QImage::Format_RGB32);
    expected.fill(Qt::red);
    QPainter clipped(&expected);
    clipped.setClipRegion(clip);
    clipped.drawImage(5, 5, painted);
    clipped.end();
    EXPECT_EQ(store, expected) << stack.name << " laid into a store " << seed;

    // Laid into a player's frame without its alpha bytes, as mpv renders
    // them, where the main video fills the frame; the same frame composed
    // again shows what it showed, the pixels under the layers kept.
    QImage rendered = withoutAlpha(main);
    compositor.setMainFrame(rendered, true);
    const QImage* over = compositor.layOverMain();
    ASSERT_EQ(over != nullptr, stack.videoRect.isEmpty()) << stack.name;
    if (!over) return;
    EXPECT_EQ(over->constBits(), rendered.constBits()) << stack.name;
    EXPECT_EQ(opaque(*over), painted) << stack.name << " laid over the main frame " << seed;
    compositor.setMainFrame(rendered);
    EXPECT_EQ(compositor.compose(), painted) << stack.name << " composed again " << seed;
    store.fill(Qt::red);
    ASSERT_TRUE(compositor.drawInto(store, QPoint(5, 5), clip));
    EXPECT_EQ(store, expected) << stack.name << " laid over, then into a store " << seed;
}
}

// However the layers overlap one another and the frame, the frame holds what
// the painter draws of them in turn, composed or laid into part of a
// window's store.
TEST(CompositorPixels, AStackOfLayersLandsAsThePainterDrawsItInTurn)
{
    using L = StackLayer;
    std::vector<Stack> stacks = {
        { "keyed video over the main one", { { L::Video, { 30, 20, -1, -1 }, 255, true } }, {} },
        { "keyed video over the main one's edge", { { L::Video, { 120, 70, -1, -1 }, 255, true } }, {} },
        { "keyed video over black and the main video", { { L::Video, { 5, 5, -1, -1 }, 255, true } }, { 20, 20, 120, 70 } },
        { "keyed picture over a cover", { { L::Cover, { 20, 10, -1, -1 }, 255, false }, { L::Picture, { 30, 15, 40, 30 }, 255, true } }, {} },
        { "keyed video over a cover it outgrows", { { L::Cover, { 20, 10, -1, -1 }, 255, false }, { L::Video, { 50, 30, -1, -1 }, 255, true } }, {} },
        { "keyed video between two covers", { { L::Cover, { 0, 0, -1, -1 }, 255, false }, { L::Video, { 10, 5, -1, -1 }, 255, true }, { L::Cover, { 40, 30, -1, -1 }, 255, false } }, {} },
        { "keyed video at an alpha over a picture over the main one", { { L::Picture, { 40, 40, -1, -1 }, 255, false }, { L::Video, { 20, 20, -1, -1 }, 128, true } }, {} },
        { "two keyed videos, one over the other", { { L::Video, { 10, 10, -1, -1 }, 255, true }, { L::Video, { 30, 20, -1, -1 }, 200, true } }, {} },
        { "covers over covers", { { L::Cover, { 10, 10, 100, 70 }, 255, false }, { L::Picture, { 30, 20, -1, -1 }, 200, false }, { L::Cover, { 0, 0, -1, -1 }, 255, false }, { L::Video, { 50, 40, -1, -1 }, 255, false } }, {} },
    };
    for (const Stack& stack : randomStacks(60))
        stacks.push_back(stack);
    const QImage main = noise(Frame, false, 12);
    quint32 seed = 0;
    for (const Stack& stack : stacks)
        expectStackLandsAsPainted(stack, main, seed += 8, QRegion(12, 9, 70, 50) + QRegion(60, 40, 100, 60));
    // A frame larger than the caches keep is laid row by row past them: its
    // rows alone the main video makes and those the layers make, whole and
    // into a store whose rows start off the vectors' bounds.
    const QImage large = noise({ 1401, 800 }, false, 13);
    for (size_t i = 0; i < stacks.size(); i += 6)
        expectStackLandsAsPainted(stacks[i], large, seed += 8, QRegion(0, 0, 1411, 810));
}

// The layers go into a player's frame only when it is handed over new: the
// same frame composed again, with a layer moved or the video placed
// elsewhere, shows the frame as it was rendered under them.
TEST(CompositorPixels, AFrameTheLayersWereLaidIntoComposesAgainAsRendered)
{
    const QImage main = noise(Frame, false, 21);
    const QImage logo = noise({ 50, 30 }, true, 22);
    const auto place = [&](Compositor& compositor, QPoint at, const QRect& video) {
        compositor.setFrameSize(Frame);
        compositor.setVideoRect(video);
        CompositorLayer& layer = compositor.layer(41);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = logo;
        layer.position = at;
    };
    const auto expected = [&](QPoint at, const QRect& video) {
        Compositor compositor;
        place(compositor, at, video);
        compositor.setMainFrame(main);
        return compositor.compose().copy();
    };
    QImage rendered = withoutAlpha(main);
    Compositor compositor;
    place(compositor, { 10, 10 }, {});
    compositor.setMainFrame(rendered);
    EXPECT_EQ(compositor.layOverMain(), nullptr) << "a frame not handed over new";
    EXPECT_EQ(rendered, withoutAlpha(main));

    compositor.setMainFrame(rendered, true);
    ASSERT_NE(compositor.layOverMain(), nullptr);
    EXPECT_EQ(opaque(compositor.frame()), expected({ 10, 10 }, {}));
    EXPECT_EQ(compositor.layOverMain(), nullptr) << "laid into twice";
    compositor.setMainFrame(rendered);
    compositor.layer(41).position = QPointF(70, 40);
    EXPECT_EQ(compositor.compose(), expected({ 70, 40 }, {}));
    EXPECT_EQ(compositor.videoAlone(), nullptr) << "the layers stay in the frame";
    compositor.setVideoRect(QRect(10, 10, 100, 60));
    EXPECT_EQ(compositor.compose(), expected({ 70, 40 }, QRect(10, 10, 100, 60)));

    // The player renders into the same buffer again.
    rendered = withoutAlpha(main);
    compositor.setVideoRect({});
    compositor.setMainFrame(rendered, true);
    ASSERT_NE(compositor.layOverMain(), nullptr);
    EXPECT_EQ(opaque(compositor.frame()), expected({ 70, 40 }, {}));
}

// The player hands the frame the layers were laid into again, however the
// video was placed in between: a layer stopped or moved since shows as it
// is now, over the frame as it was rendered.
TEST(CompositorPixels, AFrameHandedAgainShowsTheLayersAsTheyAreNow)
{
    const QImage main = noise(Frame, false, 23);
    const QImage line = noise({ 120, 20 }, true, 24);
    const QRect squeezed(40, 0, 120, 75);
    const auto lineAt = [&](Compositor& compositor, QPoint at) {
        CompositorLayer& layer = compositor.layer(24);
        layer.kind = CompositorLayer::Kind::Picture;
        layer.picture = line;
        layer.position = at;
    };
    const auto expected = [&](const std::function<void(Compositor&)>& layers) {
        Compositor compositor;
        compositor.setFrameSize(Frame);
        compositor.setMainFrame(main);
        layers(compositor);
        return compositor.compose().copy();
    };
    const struct {
        const char* name;
        bool squeezedBetween;
        std::function<void(Compositor&)> change;
    } changes[] = {
        { "stopped", false, [](Compositor& c) { c.clearLayer(24); } },
        { "stopped after a squeeze", true, [](Compositor& c) { c.clearLayer(24); } },
        { "moved after a squeeze", true, [&](Compositor& c) { lineAt(c, { 30, 60 }); } },
    };
    for (const auto& change : changes) {
        const QImage rendered = withoutAlpha(main);
        Compositor compositor;
        compositor.setFrameSize(Frame);
        lineAt(compositor, { 20, 70 });
        compositor.setMainFrame(rendered, true);
        ASSERT_NE(compositor.layOverMain(), nullptr) << change.name;
        if (change.squeezedBetween) {
            compositor.setVideoRect(squeezed);
            compositor.setMainFrame(rendered);
            compositor.compose();
            compositor.setVideoRect({});
        }
        change.change(compositor);
        compositor.setMainFrame(rendered);
        EXPECT_EQ(compositor.compose(), expected(change.change)) << change.name;
        EXPECT_EQ(compositor.mainFrameSpent(), false) << change.name;
    }
}

// Laid into a playing clip's frame, nothing is kept: the same frame handed
// again shows as it was laid, and is spent once the layers change; the
// next frame of the clip shows them as they are.
TEST(CompositorPixels, AFrameLaidWithoutKeepingShowsAsLaidUntilTheNext)
{
    const QImage main = noise(Frame, false, 25);
    const QImage logo = noise({ 50, 30 }, true, 26);
    Compositor compositor;
    compositor.setFrameSize(Frame);
    CompositorLayer& layer = compositor.layer(41);
    layer.kind = CompositorLayer::Kind::Picture;
    layer.picture = logo;
    layer.position = QPointF(10, 10);
    QImage painted = main.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&painted).drawImage(10, 10, logo);

    QImage rendered = withoutAlpha(main);
    compositor.setMainFrame(rendered, true);
    const QImage* laid = compositor.layOverMain(false);
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(opaque(*laid), painted);
    compositor.setMainFrame(rendered);
    EXPECT_FALSE(compositor.mainFrameSpent()) << "nothing changed";
    EXPECT_EQ(compositor.compose(), painted);

    compositor.layer(41).position = QPointF(70, 40);
    compositor.setMainFrame(rendered);
    EXPECT_TRUE(compositor.mainFrameSpent());
    EXPECT_EQ(compositor.compose(), painted) << "the frame as it was laid";
    QImage store(Frame, QImage::Format_RGB32);
    ASSERT_TRUE(compositor.drawInto(store, {}, {}));
    EXPECT_EQ(store, painted.convertToFormat(QImage::Format_RGB32));

    rendered = withoutAlpha(main);
    compositor.setMainFrame(rendered, true);
    EXPECT_FALSE(compositor.mainFrameSpent());
    painted = main.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&painted).drawImage(70, 40, logo);
    EXPECT_EQ(compositor.compose(), painted);
}
