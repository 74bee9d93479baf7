#pragma once

#include <QString>

class QWidget;

// The value of a control whatever its kind, as the field table reads and
// fills it: the text of a box, label or font list; the state of a check
// box (0 unticked, 1 ticked, 2 grey).
namespace PrefControls {

QString text(const QWidget* control);
void setText(QWidget* control, const QString& text);

int state(const QWidget* control);
// A state outside 0-2 raises error 380, as the check box refuses it.
void setState(QWidget* control, double state);

}
