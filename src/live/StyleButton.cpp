/*
 * Draws a push button as pressed while its state is 2, by changing the style option alone, not
 * Qt's own down or checked flags.
 */
#include "live/StyleButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void StyleButton::setState(int state)
{
    if (state == m_state) return;
    m_state = state;
    update();
}

void StyleButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (m_state == 2) option.state |= QStyle::State_Sunken | QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButton, option);
}
