/*
 * Draws numbered background patterns and caches them. The number decides everything: its units
 * choose one of ten styles, its tens a variant from 0 to 9 that changes the measures, and its
 * value the two colours. draw() combines these, picture() keeps each result for good, and
 * stretched() keeps a few scaled copies. A pattern therefore looks the same each time it is drawn.
 */
#include "PainterPatterns.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <memory>

namespace PainterPatterns {

namespace {

// Decides both the image format and the use of the lattice in draw(); the two must agree, as an
// RGB32 image has no alpha to let the gradient through.
bool isTransparent(int number) { return number == 42 || number == 85; }

// Two colours of the pattern, spread round the colour wheel by its number.
QColor baseColour(int number) { return QColor::fromHsv((number * 47) % 360, 90 + (number * 13) % 120, 230); }
QColor accentColour(int number)
{
    // The hue lies 150 degrees past the base colour's, and the brightness of 110 to 199 stays
    // below the base's 230. Pattern 1 has base hue 47 and accent hue 197.
    return QColor::fromHsv((number * 47 + 150) % 360, 140 + (number * 7) % 100, 110 + (number * 11) % 90);
}

void diagonalStripes(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    const int pitch = 12 + variant * 3;
    p.setPen(QPen(b, pitch / 3));
    // Lines lean by the full height, to the right for even variants and to the left for odd ones.
    // Starting one height before the left edge and ending one past the right fills the corners for
    // both.
    for (int x = -s.height(); x < s.width() + s.height(); x += pitch)
        p.drawLine(x, 0, x + (variant % 2 ? -s.height() : s.height()), s.height());
}

void horizontalBands(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    QLinearGradient band(0, 0, 0, s.height());
    // Two to five bands. The stops blend into one another: variant 0 has a at 0, b at 0.5 and a
    // again at 1.
    const int bands = 2 + variant % 4;
    for (int i = 0; i <= bands; ++i)
        band.setColorAt(double(i) / bands, i % 2 ? b : a);
    p.fillRect(QRect(QPoint(), s), band);
}

void checks(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    // Odd rows start one cell further right, which makes the checks alternate.
    const int cell = 6 + variant * 2;
    for (int y = 0; y < s.height(); y += cell)
        for (int x = (y / cell % 2) * cell; x < s.width(); x += 2 * cell)
            p.fillRect(x, y, cell, cell, b);
}

void dots(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    const int pitch = 10 + variant * 2;
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    // Odd rows shift by half a pitch. The loops run one pitch past the edges so that dots cut by
    // the right or bottom edge are drawn too.
    for (int y = pitch / 2; y < s.height() + pitch; y += pitch)
        for (int x = (y / pitch % 2) * pitch / 2; x < s.width() + pitch; x += pitch)
            p.drawEllipse(QPointF(x, y), pitch / 4.0 + 1, pitch / 4.0 + 1);
}

void waves(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    p.setPen(QPen(b, 2 + variant % 3));
    const double length = 40 + variant * 12;
    // Rows start above and end below the picture because a wave swings 5 pixels either way; its
    // curve is made of 4-pixel segments.
    for (int row = -10; row < s.height() + 10; row += 10 + variant) {
        QPainterPath wave;
        wave.moveTo(0, row);
        for (int x = 0; x <= s.width(); x += 4)
            wave.lineTo(x, row + 5 * std::sin(x * 2 * M_PI / length));
        p.drawPath(wave);
    }
}

void glow(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    // The centre moves from 20% of the width at variant 0 to 74% at variant 9. Beyond the radius
    // the gradient stays at b.
    const QPointF centre(s.width() * (0.2 + 0.06 * variant), s.height() / 2.0);
    QRadialGradient light(centre, s.width() * 0.6);
    light.setColorAt(0, a.lighter(130));
    light.setColorAt(1, b);
    p.fillRect(QRect(QPoint(), s), light);
}

void bricks(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    // The ground is the accent colour here and shows as mortar: each brick is inset by 1 pixel on
    // each side, leaving 2 pixels between neighbours. Odd rows start half a brick to the left.
    p.fillRect(QRect(QPoint(), s), b);
    const int high = 10 + variant % 4 * 2;
    const int wide = high * 2 + variant;
    for (int y = 0, row = 0; y < s.height(); y += high, ++row)
        for (int x = row % 2 ? -wide / 2 : 0; x < s.width(); x += wide)
            p.fillRect(x + 1, y + 1, wide - 2, high - 2, a);
}

void diamonds(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    // The centres are 2 x half apart, so neighbouring diamonds touch at their corners.
    const int half = 8 + variant * 2;
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    for (int y = 0; y < s.height() + half; y += 2 * half)
        for (int x = 0; x < s.width() + half; x += 2 * half) {
            const QPointF shape[] = { { double(x), double(y - half) }, { double(x + half), double(y) },
                { double(x), double(y + half) }, { double(x - half), double(y) } };
            p.drawPolygon(shape, 4);
        }
}

void rings(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    p.fillRect(QRect(QPoint(), s), a);
    p.setPen(QPen(b, 3));
    p.setBrush(Qt::NoBrush);
    // Odd variants put the centre at three quarters of the width, even ones at one quarter.
    const QPointF centre(s.width() * (variant % 2 ? 0.75 : 0.25), s.height() / 2.0);
    for (int r = 6; r < s.width(); r += 8 + variant)
        p.drawEllipse(centre, r, r);
}

void bars(QPainter& p, QSize s, int variant, const QColor& a, const QColor& b)
{
    QLinearGradient across(0, 0, s.width(), 0);
    across.setColorAt(0, a);
    across.setColorAt(1, b);
    p.fillRect(QRect(QPoint(), s), across);
    const int pitch = 16 + variant * 4;
    // Each bar covers a quarter of the pitch in translucent white, so the gradient from a to b
    // shows through.
    for (int x = 0; x < s.width(); x += pitch)
        p.fillRect(x, 0, pitch / 4, s.height(), QColor(255, 255, 255, 60));
}

// A lattice with open cells through which the background shows.
void lattice(QPainter& p, QSize s, int variant, const QColor&, const QColor& b)
{
    // Source mode replaces pixels instead of blending. The new image is uninitialised, and
    // blending a transparent fill over it would leave its contents unchanged.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(), s), Qt::transparent);
    const int pitch = 20 + variant * 4;
    p.setPen(QPen(b, 4));
    for (int x = 0; x <= s.width(); x += pitch)
        p.drawLine(x, 0, x, s.height());
    // Half the pitch between the horizontal lines makes the cells twice as wide as they are high.
    for (int y = 0; y <= s.height(); y += pitch / 2)
        p.drawLine(0, y, s.width(), y);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(), s).adjusted(2, 2, -2, -2));
}

using Style = void (*)(QPainter&, QSize, int, const QColor&, const QColor&);
// The position is the style number, and projects store pattern numbers, so reordering changes how
// saved banners look. draw() divides by 10 to match the array's size.
constexpr std::array<Style, 10> Styles { diagonalStripes, horizontalBands, checks, dots, waves, glow, bricks,
    diamonds, rings, bars };

QImage draw(int number)
{
    const QSize size = sizeOf(number);
    // The image starts uninitialised, so each style must first cover the whole area.
    QImage image(size, isTransparent(number) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pattern 25 has style 4 (waves) and variant 2; pattern 100 has style 9 (bars) and variant 9.
    const int style = (number - 1) % 10;
    const int variant = (number - 1) / 10;
    if (isTransparent(number))
        lattice(painter, size, variant, baseColour(number), accentColour(number));
    else
        Styles[size_t(style)](painter, size, variant, baseColour(number), accentColour(number));
    return image;
}

struct Stretched {
    int number;
    QSize size;
    QImage image;
};

}

QSize sizeOf(int number)
{
    if (number >= 14 && number <= 17) return { 728, 90 };
    if (number == 13) return { 465, 58 };
    if (number == 3 || number == 56) return { 468, 58 };
    return { 468, 60 };
}

const QImage& picture(int number)
{
    // Each pattern sits behind its own pointer and is not replaced once drawn, so returned
    // references stay valid. Numbers outside 1 to 100 are clamped: 0 gives pattern 1.
    static std::array<std::unique_ptr<QImage>, Count> drawn;
    const int n = qBound(1, number, Count);
    auto& slot = drawn[size_t(n - 1)];
    if (!slot) slot = std::make_unique<QImage>(draw(n));
    return *slot;
}

const QImage& stretched(int number, QSize size)
{
    // Four slots are reused in turn, and a hit does not renew its slot. A returned reference keeps
    // its picture until the fourth new combination after it overwrites the slot, so use it at once
    // or copy the image.
    static std::array<Stretched, 4> kept {};
    static size_t next = 0;
    for (const Stretched& entry : kept)
        if (entry.number == number && entry.size == size) return entry.image;
    Stretched& entry = kept[next];
    next = (next + 1) % kept.size();
    entry = { number, size, picture(number).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) };
    return entry.image;
}

}
