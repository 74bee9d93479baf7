#pragma once

#include <QtGlobal>

class QObject;

// Colours of any control by name, as the colour picker sets them. A control
// that declares the property (BackColor, ForeColor) handles it itself; any
// other widget gets the colour in its palette and keeps the value as a
// property of the same name. Colours are 0x00BBGGRR.
namespace ControlColor {
void setBackColor(QObject* control, qint32 color);
void setForeColor(QObject* control, qint32 color);
// The colour last given, or -1 when none was.
qint32 backColor(const QObject* control);
}
