/*
 * Paints a banner into a QImage from a Scene, in the order gradient, pattern, texts. Both
 * gradients share drawGradient, which works out one colour per line and leaves the writing of
 * pixels to a callback. They write scan lines directly and so bring the picture to 32 bits first,
 * while pattern and texts go through a QPainter afterwards.
 */
#include "PainterCanvas.h"

#include "PainterPatterns.h"
#include "platform/VbValue.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace PainterCanvas {

namespace {

// A step of the gradient; a division that fails (D = 0) leaves the step at 0.
double step(qint32 from, qint32 to, int lines) { return lines == 0 ? 0.0 : double(to - from) / lines; }

QRgb colourAt(double r, double g, double b)
{
    // Rounding is half to even, so 8.5 gives 8 and 9.5 gives 10; the result is then held within 0
    // to 255.
    auto part = [](double value) { return qBound(0, int(Vb::roundHalfEven(value)), 255); };
    return qRgb(part(r), part(g), part(b));
}

// Draws lines 0 to D (D read once) through `line`, which sets one row or column.
template <typename Line> void drawGradient(int lines, const Rgb& from, const Rgb& to, Line line)
{
    const double sr = step(from.red, to.red, lines);
    const double sg = step(from.green, to.green, lines);
    const double sb = step(from.blue, to.blue, lines);
    double r = from.red, g = from.green, b = from.blue;
    for (int k = 0; k <= lines; ++k) {
        line(k, colourAt(r, g, b));
        r += sr;
        g += sg;
        b += sb;
    }
}

// The gradients write whole 32-bit pixels.
void makeRgb32(QImage& picture)
{
    // The row pointers are cast to QRgb, four bytes a pixel; a picture of smaller depth would be
    // written past the end of its rows.
    if (picture.depth() != 32) picture = picture.convertToFormat(QImage::Format_RGB32);
}

QRgb bgr(qint32 colour)
{
    const Rgb c = SplitColour(colour);
    return qRgb(qBound(0, c.red, 255), qBound(0, c.green, 255), qBound(0, c.blue, 255));
}

}

Rgb SplitColour(qint32 colour)
{
    // Whole divisions rounded down, as the parts of a non-negative colour.
    const qint64 c = colour;
    // 65535 gives blue 0, green 255 and red 255, which is yellow. Rounding down matters for
    // negative input: -1 gives blue -1, green 255 and red 255, and the callers clamp the parts
    // when they build a pixel.
    const qint64 blue = qint64(std::floor(double(c) / 65536));
    const qint64 green = qint64(std::floor(double(c - blue * 65536) / 256));
    const qint64 red = c - blue * 65536 - green * 256;
    return { qint32(red), qint32(green), qint32(blue) };
}

void DrawTopBottomGradient(QImage& picture, const Rgb& from, const Rgb& to)
{
    makeRgb32(picture);
    const int width = picture.width();
    const int height = picture.height();
    drawGradient(height, from, to, [&](int k, QRgb colour) {
        // drawGradient also calls for k = height, for which the picture has no row.
        if (k >= height) return;
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(k));
        std::fill(row, row + width, colour);
    });
}

void DrawLeftRightGradient(QImage& picture, const Rgb& from, const Rgb& to)
{
    makeRgb32(picture);
    const int width = picture.width();
    const int height = picture.height();
    // Every row holds the same colours: work out one, copy it down.
    if (height == 0) return;
    // This scanLine call detaches the image from any shared copy, so `first` stays valid through
    // the later scanLine calls.
    auto* first = reinterpret_cast<QRgb*>(picture.scanLine(0));
    drawGradient(width, from, to, [&](int k, QRgb colour) {
        if (k < width) first[k] = colour;
    });
    for (int y = 1; y < height; ++y)
        std::copy(first, first + width, reinterpret_cast<QRgb*>(picture.scanLine(y)));
}

void paint(QImage& picture, const Scene& scene)
{
    picture.fill(Qt::white);
    if (scene.topToBottom)
        DrawTopBottomGradient(picture, scene.from, scene.to);
    else
        DrawLeftRightGradient(picture, scene.from, scene.to);

    // The painter opens only after the gradient, which may replace the image by a converted one
    // and writes its rows directly.
    QPainter painter(&picture);
    if (scene.pattern > 0) painter.drawImage(0, 0, PainterPatterns::stretched(scene.pattern, picture.size()));
    for (const TextLayer& layer : scene.layers) {
        if (layer.text.isEmpty() || layer.points <= 0) continue;
        QFont font(layer.fontName);
        font.setPointSizeF(layer.points);
        font.setBold(layer.bold);
        font.setItalic(layer.italic);
        painter.setFont(font);
        painter.setPen(QColor(bgr(layer.colour)));
        // drawText takes the baseline, so the ascent is added to make layer.y the top of the text.
        // The metrics are taken for this picture, so its own resolution counts.
        painter.drawText(QPointF(layer.x, layer.y + QFontMetricsF(font, &picture).ascent()), layer.text);
    }
}

}
