#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

// The painter's painting area: it shows its picture at its own size and
// reports where a mouse button was released over it.
class PainterArea : public QWidget {
    Q_OBJECT
public:
    explicit PainterArea(QWidget* parent = nullptr);

    QImage& picture() { return m_picture; }
    // Takes `picture` and the picture's size.
    void setPicture(const QImage& picture);
    // A new size; what was drawn stays at the top left, the rest is white.
    void resizePicture(QSize size);

signals:
    void mouseReleased(QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

// A colour swatch that reports a click; the colour picker sets its colour.
class PainterSwatch : public QLabel {
    Q_OBJECT
public:
    explicit PainterSwatch(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
