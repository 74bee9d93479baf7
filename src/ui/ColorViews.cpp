/*
 * Keeps each picker view in an off-screen image and draws the palettes, gradients and hue bar into
 * such images. clear() rebuilds the image as back colour, then picture. Painting and pixel() go
 * through canvas(), which first fits the image to the widget's inside, so a drawing survives a
 * resize but not a clear(). Mouse signals use the same coordinates that pixel() takes.
 */
#include "ColorViews.h"

#include "ColorMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace CPICKERmodColor;

ColorSurface::ColorSurface(QWidget* parent, bool bordered)
    : QFrame(parent)
{
    if (bordered) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorSurface::setBackColor(qint32 color)
{
    m_backColor = color;
    clear();
}

void ColorSurface::setPicture(const QImage& picture)
{
    m_picture = picture;
    clear();
}

void ColorSurface::clear()
{
    // An image without area cannot be painted on, so an empty inside still gets a 1 x 1 canvas.
    m_canvas = QImage(innerSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_canvas.fill(toQColor(m_backColor));
    if (!m_picture.isNull()) QPainter(&m_canvas).drawImage(0, 0, m_picture);
    update();
}

QImage& ColorSurface::canvas()
{
    // A new size keeps what was drawn, as far as it still fits.
    if (m_canvas.size() != innerSize().expandedTo(QSize(1, 1))) {
        // clear() replaces m_canvas, so the old image is held here and then laid over the fresh
        // background.
        const QImage old = m_canvas;
        clear();
        QPainter(&m_canvas).drawImage(0, 0, old);
    }
    return m_canvas;
}

qint32 ColorSurface::pixel(QPoint at)
{
    const QImage& image = canvas();
    // With an empty inside the canvas is still 1 x 1, so the inside is tested too.
    if (!QRect(QPoint(0, 0), innerSize()).contains(at) || !image.valid(at)) return -1;
    return fromQColor(image.pixelColor(at));
}

void ColorSurface::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), canvas());
}

void ColorSurface::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    canvas();
}

// Takes off the frame. Qt keeps sending moves to the pressed widget, so during a drag the point
// can be negative or past the canvas; pixel() gives -1 there.
QPoint ColorSurface::canvasPoint(const QMouseEvent* event) const
{
    return event->position().toPoint() - contentsRect().topLeft();
}

void ColorSurface::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->modifiers(), canvasPoint(event));
}

void ColorSurface::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event->buttons(), event->modifiers(), canvasPoint(event));
}

void ColorSurface::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->button(), event->modifiers(), canvasPoint(event));
}

namespace ColorViews {
namespace {
void drawCell(QPainter& painter, const QRectF& cell, qint32 color, qint32 highlight)
{
    painter.fillRect(cell, toQColor(color));
    painter.setPen(color == highlight ? Qt::white : Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell);
}
}

// Cell sizes are fractional so that the grid fills the canvas: 200 pixels give columns of 12.5.
// Column 2, row 3 shows index 14 * 2 + 3 = 31.
void drawPalette(QImage& canvas, qint32 highlight)
{
    const double w = canvas.width() / 16.0;
    const double v = canvas.height() / 14.0;
    QPainter painter(&canvas);
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 14; ++r)
            drawCell(painter, QRectF(c * w, r * v, w, v), PaletteColors()[14 * c + r], highlight);
}

// Of the 144 slots, 140 entries would fill all but the last four; entries past 144 are not drawn.
void drawWebPalette(QImage& canvas, const std::vector<qint32>& entries, qint32 highlight)
{
    const double w = canvas.width() / 12.0;
    const double v = canvas.height() / 12.0;
    QPainter painter(&canvas);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            if (const size_t k = 12 * r + c; k < entries.size())
                drawCell(painter, QRectF(c * w, r * v, w, v), entries[k], highlight);
}

QImage gradientSquare(qint32 color)
{
    QImage image(256, 256, QImage::Format_RGB32);
    const int cr = redOf(color), cg = greenOf(color), cb = blueOf(color);
    for (int i = 0; i < 256; ++i) {
        // 65025 is 255 * 255, so g, the share of `color`, runs from 0 at the left and bottom to 1
        // at the top right, while n adds the white. For a channel of 100 in the top row, n = 127
        // gives 128 / 255 * 100 + 127, rounded to 177.
        const float f = float(i) / 65025.0f;
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(255 - i));
        for (int n = 255; n >= 0; --n) {
            const float g = f * float(255 - n);
            auto channel = [&](int c) { return ReduceChannel(int(std::nearbyint(g * float(c) + float(n)))); };
            row[255 - n] = qRgb(channel(cr), channel(cg), channel(cb));
        }
    }
    return image;
}

void drawGradient(QImage& canvas, qint32 a, qint32 b)
{
    const int h = canvas.height();
    const int w = canvas.width();
    QPainter painter(&canvas);
    // Step 0 gives `from` and step 255 gives `to`; from 0 to 200, step 51 gives 40.
    auto mix = [](int from, int to, int i) {
        return int(std::nearbyint((255 - i) / 255.0 * from + i / 255.0 * to));
    };
    for (int i = 0; i < 256; ++i) {
        const qint32 c = ReduceColor(
            RGB(mix(redOf(a), redOf(b), i), mix(greenOf(a), greenOf(b), i), mix(blueOf(a), blueOf(b), i)));
        painter.setPen(toQColor(c));
        painter.drawLine(i, 0, i, h);
    }
    // Axis and ticks invert what lies under them; each line leaves out its end
    // point so no pixel is inverted twice.
    const int axis = 2 * h / 3;
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.drawLine(0, axis, w - 1, axis);
    // At least 1, as a step of 0 on a very narrow canvas would keep the loop below from ending. A
    // width of 250 gives ticks 25 apart, numbered up to 10; 256 rounds to 26, and the last tick is
    // 9.
    const int step = std::max(1, int(std::nearbyint(w / 10.0)));
    for (int x = 0, t = 0; x <= w; x += step, ++t) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.drawLine(x - 1, axis - 5, x - 1, axis - 1);
        if (t == 0) continue;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QFont font("Arial");
        font.setPointSizeF(7);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        // drawText takes the baseline, so the ascent is added to put the digits below the axis.
        painter.drawText(x - 6, axis + 1 + metrics.ascent(), QString(" %1").arg(t));
    }
}

// Runs from red through magenta, blue, cyan, green and yellow back to red. In each of the six
// stretches one channel moves by 6 a row while another stays at 255; row 85, for example, is pure
// blue.
QImage spectrum()
{
    QImage image(19, 256, QImage::Format_RGB32);
    for (int row = 0; row < 256; ++row) {
        int r = 0, g = 0, b = 0;
        if (row <= 42)
            r = 255, b = row == 42 ? 253 : 6 * row;
        else if (row <= 85)
            r = 252 - 6 * (row - 43), b = 255;
        else if (row <= 127)
            g = 6 * (row - 85), b = 255;
        else if (row <= 170)
            g = 255, b = 252 - 6 * (row - 128);
        else if (row <= 212)
            r = 6 * (row - 170), g = 255;
        else
            r = 255, g = 252 - 6 * (row - 213);
        for (int x = 0; x < 19; ++x)
            image.setPixel(x, row, qRgb(r, g, b));
    }
    return image;
}
}
