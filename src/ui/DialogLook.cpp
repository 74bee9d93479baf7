#include "DialogLook.h"

#include <QLabel>

void styleMessageLabel(QLabel* label)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
}
