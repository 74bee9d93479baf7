#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

// Turns what callers hand to a layer into the pictures the compositor draws.
namespace CompositorPictures {
// One line of text on a transparent picture; fontSize in points (96 dpi),
// colour 0x00BBGGRR.
QImage text(const QString& text, const QString& fontName, double fontSize, bool bold, bool italic, int colour);
// The pictures matching a local pattern "<folder>/*.png", in name order, with
// the key colour made transparent (-1 none).
QList<QImage> sequence(const QString& pattern, int keyColour);
// The window's contents as they are now.
QImage window(QWidget* window);
}
