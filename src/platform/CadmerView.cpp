#include "CadmerView.h"

#include <QPainter>

CadmerView::CadmerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(720, 576);
}

void CadmerView::setFrame(const QImage& frame)
{
    m_composition = nullptr;
    m_frame = frame;
    update();
}

void CadmerView::showComposition(const Composition& composition)
{
    m_composition = composition;
    m_frame = QImage();
    repaint();
}

void CadmerView::paintFrame(QWidget* target, const QImage& frame)
{
    QPainter painter(target);
    if (frame.isNull()) painter.fillRect(target->rect(), Qt::black);
    else if (frame.size() == target->size()) painter.drawImage(0, 0, frame);
    else painter.drawImage(target->rect(), frame);
}

void CadmerView::paintEvent(QPaintEvent*)
{
    ++m_painted;
    if (!m_composition) {
        paintFrame(this, m_frame);
        return;
    }
    QPainter painter(this);
    m_composition(painter);
}
