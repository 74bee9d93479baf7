#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QPainter;
class QRectF;

// The text of a Flash movie's variables as the stand-in draws it: plain text
// or the small HTML subset that text fields take (<p align>, <br>, <b>, <i>,
// <u>, <font face size color>, entities; closing tags may be written with a
// backslash, as "<\FONT>").
namespace FlashText {

struct Run {
    QString text;
    QString face; // empty: the box's font
    double size = 0; // pixels; 0: the box's size
    QColor color; // invalid: the box's colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct Line {
    Qt::Alignment align; // empty: the box's alignment
    QList<Run> runs;
};

QList<Line> parse(const QString& text);

struct Style {
    QString face = QStringLiteral("Arial");
    QColor color = Qt::white;
    Qt::Alignment align = Qt::AlignLeft;
    bool shadow = false; // a dark edge that keeps the words readable over video
};

// Draws the rows one under the other, vertically centred in the box; rows
// without a size share the box's height, and everything shrinks to fit.
void paint(QPainter& painter, const QRectF& box, const QStringList& rows, const Style& style);

}
