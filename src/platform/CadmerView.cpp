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
    m_frame = frame;
    update();
}

void CadmerView::paintFrame(QWidget* target, const QImage& frame)
{
    QPainter painter(target);
    if (frame.isNull()) painter.fillRect(target->rect(), Qt::black);
    else if (frame.size() == target->size()) painter.drawImage(0, 0, frame);
    else painter.drawImage(target->rect(), frame);
}

void CadmerView::paintEvent(QPaintEvent*) { paintFrame(this, m_frame); }
