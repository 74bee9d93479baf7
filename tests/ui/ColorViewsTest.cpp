/*
 * Renders the picker's pictures and checks single pixels at positions worked out from the cell
 * sizes. The gradient square and the spectrum come back as new images, while the palettes and the
 * two-colour gradient are drawn onto a canvas the test supplies. Pixels are turned into packed
 * colours first, so they compare directly with RGB() and the colour tables.
 */
#include "ui/ColorViews.h"

#include "ui/ColorMath.h"

#include <QColor>
#include <gtest/gtest.h>
#include <set>

using namespace CPICKERmodColor;

namespace {
qint32 at(const QImage& image, int x, int y) { return fromQColor(image.pixelColor(x, y)); }

// Looks for one white pixel in a cell or on the lines just right of and below it. A cell filled
// with white would pass too, so this suits other colours only.
bool outlinedWhite(const QImage& image, int column, int row)
{
    // Multiplying before dividing spreads the remainder over the row: column 7 starts at 1792 / 12
    // = 149, not at 7 * 21 = 147.
    const QRect cell(column * 256 / 12, row * 256 / 12, 256 / 12, 256 / 12);
    for (int y = cell.top(); y <= cell.bottom() + 1; ++y)
        for (int x = cell.left(); x <= cell.right() + 1; ++x)
            if (at(image, x, y) == 16777215) return true;
    return false;
}
}

TEST(ColorViews, GradientSquareCorners)
{
    // White fades into the colour from left to right, and the colour's share fades to black from
    // top to bottom. With black as the colour the rows are therefore alike.
    const QImage black = ColorViews::gradientSquare(0);
    for (int y : { 0, 100, 255 })
        for (int x : { 0, 1, 128, 255 })
            EXPECT_EQ(at(black, x, y), RGB(255 - x, 255 - x, 255 - x)) << x << "," << y;

    const QImage white = ColorViews::gradientSquare(16777215);
    for (int x : { 0, 77, 255 }) {
        EXPECT_EQ(at(white, x, 0), 16777215);
        EXPECT_EQ(at(white, x, 255), RGB(255 - x, 255 - x, 255 - x));
    }
    const qint32 orange = RGB(255, 128, 0);
    const QImage square = ColorViews::gradientSquare(orange);
    EXPECT_EQ(at(square, 255, 0), orange);
    EXPECT_EQ(at(square, 0, 200), 16777215);
    EXPECT_EQ(at(square, 255, 255), 0);
    // (255 - x) + x (255 - y) C / 65025 at x = 100, y = 55.
    EXPECT_EQ(at(square, 100, 55), RGB(233, 194, 155));

    // The step is shared, so it goes back to 1 as soon as the picture is made.
    ColorStep = 51;
    const QImage reduced = ColorViews::gradientSquare(RGB(200, 30, 90));
    ColorStep = 1;
    std::set<int> channels;
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 3) {
            const QColor c = reduced.pixelColor(x, y);
            channels.insert({ c.red(), c.green(), c.blue() });
        }
    EXPECT_EQ(channels, (std::set<int> { 0, 51, 102, 153, 204, 255 }));
}

TEST(ColorViews, PaletteAndNamedCells)
{
    QImage canvas(256, 256, QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    // The highlight -1 matches no entry, so the corner keeps the black of the grid. With white as
    // the highlight the first cell's outline turns white.
    ColorViews::drawPalette(canvas, -1);
    // Entries run down each column: entry 2 sits under entry 1, entry 15 beside it.
    EXPECT_EQ(at(canvas, 8, 9), PaletteColors()[0]);
    EXPECT_EQ(at(canvas, 8, 27), PaletteColors()[1]);
    EXPECT_EQ(at(canvas, 24, 9), PaletteColors()[14]);
    EXPECT_EQ(at(canvas, 250, 250), PaletteColors()[223]);
    EXPECT_EQ(at(canvas, 0, 0), 0);
    ColorViews::drawPalette(canvas, 16777215);
    EXPECT_EQ(at(canvas, 0, 0), 16777215);
    EXPECT_EQ(at(canvas, 16, 20), 0);

    canvas.fill(Qt::gray);
    std::vector<qint32> entries;
    // Skipping the placeholder shifts the numbers by one: entries[i] is item i + 1 of the list.
    for (size_t i = 1; i < WebColors().size(); ++i)
        entries.push_back(WebColors()[i].value);
    ColorViews::drawWebPalette(canvas, entries, RGB(0, 255, 255));
    EXPECT_EQ(at(canvas, 10, 10), entries[0]);
    EXPECT_EQ(at(canvas, 32, 10), entries[1]);
    EXPECT_EQ(at(canvas, 10, 31), entries[12]);
    // 140 entries fill 11 rows and 8 cells of the last; the last four stay empty.
    EXPECT_EQ(at(canvas, 7 * 256 / 12 + 10, 250), entries[139]);
    EXPECT_EQ(at(canvas, 8 * 256 / 12 + 10, 250), fromQColor(Qt::gray));
    // "aqua" (item 3) and "cyan" (item 21) share the highlight: both outlined white.
    EXPECT_TRUE(outlinedWhite(canvas, 2, 0));
    // Item 21 is entry 20, and 20 = 12 + 8 puts it in row 1, column 8.
    EXPECT_TRUE(outlinedWhite(canvas, 8, 1));
    EXPECT_FALSE(outlinedWhite(canvas, 5, 0));
}

TEST(ColorViews, TwoColourGradientWithInvertedRuler)
{
    QImage canvas(144, 39, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    const qint32 c = RGB(10, 200, 90);
    // Equal end colours make a flat strip, so the inverted ruler has one known colour. Column 13
    // has a tick above the axis, column 20 has none.
    ColorViews::drawGradient(canvas, c, c);
    const int axis = 26;
    EXPECT_EQ(at(canvas, 50, 5), c);
    EXPECT_EQ(at(canvas, 50, axis), InvertColor(c));
    EXPECT_EQ(at(canvas, 13, axis - 3), InvertColor(c));
    EXPECT_EQ(at(canvas, 20, axis - 3), c);

    canvas.fill(Qt::black);
    ColorViews::drawGradient(canvas, 0, 16777215);
    EXPECT_EQ(at(canvas, 0, 2), 0);
    // The gradient grows by one per column and is cut off by the canvas; stretched to 144 columns
    // it would be near 178 here.
    EXPECT_EQ(at(canvas, 100, 2), RGB(100, 100, 100));
}

TEST(ColorViews, SpectrumRows)
{
    const QImage bar = ColorViews::spectrum();
    ASSERT_EQ(bar.size(), QSize(19, 256));
    // Each row moves about 6 along six ramps of 255. Row 43 is at 258, 3 past the first ramp, so
    // red has dropped to 252. Both ends are red.
    const std::pair<int, qint32> rows[] = { { 0, RGB(255, 0, 0) }, { 41, RGB(255, 0, 246) },
        { 42, RGB(255, 0, 253) }, { 43, RGB(252, 0, 255) }, { 85, RGB(0, 0, 255) }, { 86, RGB(0, 6, 255) },
        { 128, RGB(0, 255, 252) }, { 171, RGB(6, 255, 0) }, { 213, RGB(255, 252, 0) },
        { 255, RGB(255, 0, 0) } };
    for (auto [row, color] : rows) {
        EXPECT_EQ(at(bar, 0, row), color) << row;
        EXPECT_EQ(at(bar, 18, row), color) << row;
    }
}
