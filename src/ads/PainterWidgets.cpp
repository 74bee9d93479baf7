/*
 * Provides the painter's two small widgets, a picture area and a clickable colour swatch. The area
 * keeps its own 32-bit copy of the picture at a fixed resolution, and both ways of changing its
 * size end in setPicture, which keeps widget and picture equally large.
 */
#include "PainterWidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// 96 dots an inch, so that font sizes in points give the pixels they give on the air.
constexpr int DotsPerMetre = 3780;
}

PainterArea::PainterArea(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to cover the widget; it does because
    // setPicture gives the widget the picture's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PainterArea::setPicture(const QImage& picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    m_picture.setDotsPerMeterX(DotsPerMetre);
    m_picture.setDotsPerMeterY(DotsPerMetre);
    // With equal sizes, the position mouseReleased reports is also a position in the picture.
    resize(m_picture.size());
    update();
}

void PainterArea::resizePicture(QSize size)
{
    QImage bigger(size, QImage::Format_RGB32);
    bigger.fill(Qt::white);
    QPainter painter(&bigger);
    painter.drawImage(0, 0, m_picture);
    // The painter must let go of the image before setPicture takes it over. A smaller size cuts
    // the old picture off at the right and bottom.
    painter.end();
    setPicture(bigger);
}

void PainterArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

// Any mouse button counts, whereas the swatch reacts to the left one only.
void PainterArea::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event->position()); }

PainterSwatch::PainterSwatch(QWidget* parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

void PainterSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
}
