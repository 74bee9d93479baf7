#include "AdTextBand.h"

#include "render/RichText.h"
#include "ui/ColorMath.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr int TwipsPerPixel = 15;

// The text laid out as wide as the box, its top left at `left`.
void drawText(const QTextDocument& text, QPainter& painter, int left, int height)
{
    RichText::render(text, painter,
        QRect(left * TwipsPerPixel, 0, AdTextBand::TextWidth * TwipsPerPixel, height * TwipsPerPixel));
}
}

QImage AdTextBand::picture(const QTextDocument& text, int left, int width, int height, qint32 backColour)
{
    QImage band(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    band.fill(CPICKERmodColor::toQColor(backColour));
    QPainter painter(&band);
    drawText(text, painter, left, height);
    return band;
}

AdBandTextBox::AdBandTextBox(QWidget* parent)
    : RichTextBox(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The caret and selection follow the layout the renderer draws.
    document()->setDocumentMargin(0);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(AdTextBand::TextWidth);
}

void AdBandTextBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    painter.fillRect(event->rect(), CPICKERmodColor::toQColor(BackColor()));
    drawText(*document(), painter, 0, height());
    // The caret marks the end of the text while the operator moves it.
    if (hasFocus()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(QRect(cursorRect().topLeft(), QSize(2, cursorRect().height())), Qt::white);
    }
}
