#pragma once

#include <QFrame>
#include <QImage>
#include <vector>

// A picture box of the colour picker: a back colour, an optional picture at
// its top-left corner and what is drawn over them, kept in one canvas the
// size of its inside. Reports presses, moves and releases with the position
// on the canvas.
class ColorSurface : public QFrame {
    Q_OBJECT
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)

public:
    explicit ColorSurface(QWidget* parent = nullptr, bool bordered = true);

    qint32 BackColor() const { return m_backColor; }
    // Changing the back colour erases the drawing.
    void setBackColor(qint32 color);
    // Replaces the picture; the drawing is cleared.
    void setPicture(const QImage& picture);
    // Clears the drawing, leaving back colour and picture.
    void clear();
    // The drawing surface; call update() after drawing on it.
    QImage& canvas();
    QSize innerSize() const { return contentsRect().size(); }
    // The colour at a canvas point, -1 outside the canvas.
    qint32 pixel(QPoint at);

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint canvasPoint(const QMouseEvent* event) const;

    qint32 m_backColor = 0;
    QImage m_picture;
    QImage m_canvas;
};

// The drawn views of the colour picker. Colours are 0x00BBGGRR.
namespace ColorViews {
// 224 palette cells, 16 columns of 14, entries running down each column;
// cells of the highlight colour are outlined white, the others black.
void drawPalette(QImage& canvas, qint32 highlight);
// The named colours, 12 to a row; cells past the last entry stay empty.
void drawWebPalette(QImage& canvas, const std::vector<qint32>& entries, qint32 highlight);
// 256 x 256: white down the left, white to `color` along the top, black down
// the right; channels reduced to the current colour step.
QImage gradientSquare(qint32 color);
// The gradient from `a` to `b`, one column per step over 256 columns, with a
// ruler of ten steps drawn inverted across the lower third.
void drawGradient(QImage& canvas, qint32 a, qint32 b);
// The 19 x 256 hue spectrum of the spectrum bar.
QImage spectrum();
}
