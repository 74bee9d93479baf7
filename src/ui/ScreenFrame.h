#pragma once

#include <QRect>

class QWidget;

// Where the X server has a top-level window's outermost window: the window
// manager's frame, title bar included, or the window itself when it is not
// framed. What the operator sees, whatever Qt believes of the frame, which it
// may learn late or keep stale.
namespace ScreenFrame {

// Empty off X11 or while the window is not shown.
QRect of(const QWidget& window);

// The same for a window of the display by its X id, any program's.
QRect ofWindow(quint32 window);

// The frame the screen shows: of(), else Qt's frame geometry.
QRect shown(const QWidget& window);

}
