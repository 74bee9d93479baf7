#include "OverlayBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

OverlayBox::OverlayBox(int index, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_name(name)
    // Box i: RGB(12 x i, 200 + i, 210 - i).
    , m_colour(12 * index, 200 + index, 210 - index)
{
    setObjectName(QStringLiteral("picComp"));
    setFocusPolicy(Qt::ClickFocus);
}

void OverlayBox::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void OverlayBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignLeft | Qt::AlignTop, m_name);
    if (m_selected) painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void OverlayBox::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(m_index, event->button(), event->modifiers(), event->position());
}

void OverlayBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit keyDown(m_index, event->key(), event->modifiers());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
