/*
 * Gives the dialogs one font and one look for their message labels.
 */
#include "DialogLook.h"

#include "Twips.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QFont dialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

void styleMessageLabel(QLabel* label)
{
    label->setFont(dialogFont());
    label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Otherwise Qt could take a message containing tags for rich text.
    label->setTextFormat(Qt::PlainText);
}

// `frame` owns the label and the layout, and must not have a layout yet, since Qt does not replace
// one.
QLabel* addMessageLabel(QFrame* frame, int widthTwips, int heightTwips)
{
    frame->setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(frame);
    label->setFixedSize(twips(widthTwips), twips(heightTwips));
    styleMessageLabel(label);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return label;
}
