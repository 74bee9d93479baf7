// Preset montages composed by the real player, probed pixel by pixel.
#include "montage/MontageLayouts.h"
#include "media/CadmerPlayer.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr VideoFrame FullHd { 1920, 1080 };

// A 1920 x 1080 source: `edge` in its outer quarters of width, `centre` in between.
QImage source(const QColor& edge, const QColor& centre)
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(edge);
    // The centre covers columns 480 to 1439, 960 of 1920, so it is exactly half the width.
    for (int y = 0; y < 1080; ++y)
        for (int x = 480; x < 1440; ++x)
            picture.setPixelColor(x, y, centre);
    return picture;
}

QColor at(const QImage& frame, int x, int y) { return QColor(frame.pixel(x, y)); }

// A 1920 x 1080 output; sources are loaded hidden, as the live inputs wait for a layout.
struct FullHdPlayer {
    FullHdPlayer() { player.widget()->resize(1920, 1080); }
    void load(int layer, const QImage& picture)
    {
        player.SetPictureLayer(layer, picture, 0, 0, -1, 255, 0, 0);
        // The alpha goes to 0 after the picture, since the call above hands the layer over at 255;
        // the other way round the source would start visible.
        player.SetLayerAlpha(layer, 0);
    }
    CadmerPlayer player;
};

}

TEST(MontageOnTheRealPlayer, QuadFillsTheFourQuartersOfAFullHdFrame)
{
    FullHdPlayer out;
    const QColor colours[4] { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int i = 0; i < 4; ++i) {
        // Input i gets layers 2i + 3 and 2i + 2, so 0 gives 3 and 2, and 3 gives 9 and 8. Both
        // hold the same colour, so the probes hold whichever of the two is seen.
        out.load(2 * i + 3, source(colours[i], colours[i]));
        out.load(2 * i + 2, source(colours[i], colours[i]));
    }
    MontageLayouts::Position4(out.player, FullHd, 3, 5, 7, 9, 2, 4, 6, 8, 1);
    const QImage& frame = out.player.composeNextFrame();
    ASSERT_EQ(frame.size(), QSize(1920, 1080));
    // Each quarter is 960 x 540, and the probes sit at the quarters' centres.
    EXPECT_EQ(at(frame, 480, 270), QColor(Qt::red));
    EXPECT_EQ(at(frame, 1440, 270), QColor(Qt::green));
    EXPECT_EQ(at(frame, 480, 810), QColor(Qt::blue));
    EXPECT_EQ(at(frame, 1440, 810), QColor(Qt::yellow));
}

TEST(MontageOnTheRealPlayer, TwoCropShowsEachSourcesCentreHalfSideBySide)
{
    FullHdPlayer out;
    out.load(3, source(Qt::black, Qt::red));
    out.load(2, source(Qt::black, Qt::red));
    out.load(5, source(Qt::black, Qt::blue));
    out.load(4, source(Qt::black, Qt::blue));
    MontageLayouts::Position2CROP(out.player, FullHd, 3, 5, 2, 4);
    const QImage& frame = out.player.composeNextFrame();
    // Cropped, output column 10 shows source column 490, which is red; a whole source squeezed
    // into the half would show black column 20 there. 950 and 970 lie either side of the seam at
    // 960.
    for (int x : { 10, 480, 950 })
        EXPECT_EQ(at(frame, x, 540), QColor(Qt::red)) << x;
    for (int x : { 970, 1440, 1910 })
        EXPECT_EQ(at(frame, x, 540), QColor(Qt::blue)) << x;
}
