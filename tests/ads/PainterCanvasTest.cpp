/*
 * Checks the painter's drawing routines pixel by pixel on small in-memory pictures, without a
 * window. Colour splitting, the two gradients and the patterns are tested on their own first; the
 * last test then paints a whole scene and compares it with a plain gradient to see how much of it
 * the pattern covers.
 */
#include "ads/PainterCanvas.h"

#include "ads/PainterPatterns.h"

#include <QImage>
#include <gtest/gtest.h>

using PainterCanvas::Rgb;

namespace {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}

TEST(PainterCanvas, SplitColourTakesTheBlueGreenRedParts)
{
    // Red is the low byte and blue the high one: 0x123456 splits into red 0x56, green 0x34 and
    // blue 0x12, and 65535 is 0x00FFFF, red and green full.
    struct Case {
        qint32 colour;
        qint32 red, green, blue;
    };
    for (const Case c : { Case { 0, 0, 0, 0 }, Case { 255, 255, 0, 0 }, Case { 65535, 255, 255, 0 },
             Case { 16711680, 0, 0, 255 }, Case { 0x123456, 0x56, 0x34, 0x12 },
             Case { 16777215, 255, 255, 255 } }) {
        const Rgb parts = PainterCanvas::SplitColour(c.colour);
        EXPECT_EQ(
            (std::array { parts.red, parts.green, parts.blue }), (std::array { c.red, c.green, c.blue }))
            << c.colour;
    }
}

// D + 1 lines, line k at from + k (to - from) / D rounded half to even: 2
// rows from black to white are black and 128 (127.5 goes to the even 128);
// the white line falls outside the picture.
TEST(PainterCanvas, GradientLinesRoundHalfToEvenAndStopOneStepShort)
{
    QImage rows = blank(3, 2);
    PainterCanvas::DrawTopBottomGradient(rows, { 0, 0, 0 }, { 255, 255, 255 });
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(rows.pixel(x, 0), qRgb(0, 0, 0));
        EXPECT_EQ(rows.pixel(x, 1), qRgb(128, 128, 128));
    }

    // Left to right over 4 columns from (0, 10, 250) to (2, 0, 0): steps of 0.5, -2.5, -62.5.
    QImage columns = blank(4, 2);
    PainterCanvas::DrawLeftRightGradient(columns, { 0, 10, 250 }, { 2, 0, 0 });
    // Green runs 10, 7.5, 5, 2.5 and gives 10, 8, 5, 2; blue runs 250, 187.5, 125, 62.5 and gives
    // 250, 188, 125, 62. Halves go up or down to the even neighbour. The To colour would be column
    // 4, outside the picture.
    const QRgb expected[] = { qRgb(0, 10, 250), qRgb(0, 8, 188), qRgb(1, 5, 125), qRgb(2, 2, 62) };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(columns.pixel(x, y), expected[x]) << x << "," << y;
}

// D = 0 leaves the steps at 0: nothing to draw, and nothing fails; one line
// takes the From colour alone.
TEST(PainterCanvas, AGradientOverAnEmptyPictureIsHarmless)
{
    // A QImage with a zero side is null, so the calls get a picture without any pixels.
    QImage flat = blank(0, 5);
    PainterCanvas::DrawLeftRightGradient(flat, { 0, 0, 0 }, { 255, 0, 0 });
    EXPECT_TRUE(flat.isNull());
    QImage low = blank(5, 0);
    PainterCanvas::DrawTopBottomGradient(low, { 0, 0, 0 }, { 255, 0, 0 });
    EXPECT_TRUE(low.isNull());

    QImage column = blank(1, 3);
    PainterCanvas::DrawLeftRightGradient(column, { 10, 20, 30 }, { 255, 0, 0 });
    QImage row = blank(3, 1);
    PainterCanvas::DrawTopBottomGradient(row, { 10, 20, 30 }, { 255, 0, 0 });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(column.pixel(0, i), qRgb(10, 20, 30)) << i;
        EXPECT_EQ(row.pixel(i, 0), qRgb(10, 20, 30)) << i;
    }
}

TEST(PainterPatterns, SizesAndTransparency)
{
    struct Case {
        int number;
        QSize size;
        bool transparent;
    };
    for (const Case c : { Case { 1, { 468, 60 }, false }, Case { 3, { 468, 58 }, false },
             Case { 13, { 465, 58 }, false }, Case { 14, { 728, 90 }, false },
             Case { 17, { 728, 90 }, false }, Case { 42, { 468, 60 }, true }, Case { 56, { 468, 58 }, false },
             Case { 85, { 468, 60 }, true }, Case { 100, { 468, 60 }, false } }) {
        const QImage& pattern = PainterPatterns::picture(c.number);
        EXPECT_EQ(pattern.size(), c.size) << c.number;
        // One fully transparent pixel is enough to count the pattern as transparent, so both loops
        // stop at the first.
        bool clear = false;
        for (int y = 0; y < pattern.height() && !clear; ++y)
            for (int x = 0; x < pattern.width() && !clear; ++x)
                clear = qAlpha(pattern.pixel(x, y)) == 0;
        EXPECT_EQ(clear, c.transparent) << c.number;
    }
}

// The gradient shows through pattern 42's open cells and nowhere under pattern 1.
TEST(PainterCanvas, PatternsLieOverTheLeftToRightGradient)
{
    PainterCanvas::Scene scene;
    scene.topToBottom = false;
    scene.from = { 255, 0, 0 };
    scene.to = { 255, 255, 0 };
    QImage gradient = blank(800, 75);
    PainterCanvas::DrawLeftRightGradient(gradient, scene.from, scene.to);

    // Counts the pixels that still show the bare gradient, out of 800 * 75 = 60000. Pattern 0 lays
    // nothing over it, 42 must leave more than 15000 and 1 fewer than 1200. That last limit also
    // means that pattern 1, 468 by 60, has to reach well beyond its own size.
    auto sameAsGradient = [&](int pattern) {
        scene.pattern = pattern;
        QImage picture = blank(800, 75);
        PainterCanvas::paint(picture, scene);
        int same = 0;
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 800; ++x)
                same += picture.pixel(x, y) == gradient.pixel(x, y);
        return same;
    };
    EXPECT_EQ(sameAsGradient(0), 800 * 75);
    EXPECT_GT(sameAsGradient(42), 800 * 75 / 4);
    EXPECT_LT(sameAsGradient(1), 800 * 75 / 50);
}
