#include "RichText.h"

#include <QPainter>
#include <QRect>
#include <QTextDocument>
#include <memory>

namespace {
constexpr double TwipsPerPixel = 15.0;

// Draws a document laid out for this call only: no margin, wrapped to the
// rectangle's width.
void drawLaidOut(QTextDocument& document, QPainter& painter, const QRect& twips)
{
    const QRectF pixels(twips.x() / TwipsPerPixel, twips.y() / TwipsPerPixel, twips.width() / TwipsPerPixel,
        twips.height() / TwipsPerPixel);
    document.setDocumentMargin(0);
    document.setTextWidth(pixels.width());
    painter.save();
    painter.translate(pixels.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), pixels.size()), Qt::IntersectClip);
    document.drawContents(&painter, QRectF(QPointF(0, 0), pixels.size()));
    painter.restore();
}
}

void RichText::render(const QTextDocument& document, QPainter& painter, const QRect& twips)
{
    const std::unique_ptr<QTextDocument> copy(document.clone());
    drawLaidOut(*copy, painter, twips);
}

void RichText::render(const QString& rtf, QPainter& painter, const QRect& twips)
{
    QTextDocument document;
    fromRtf(document, rtf);
    drawLaidOut(document, painter, twips);
}
