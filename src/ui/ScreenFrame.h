#pragma once

#include <QRect>

class QWidget;

// Where the X server has a top-level window's outermost window: the window
// manager's frame, title bar included, or the window itself when it is not
// framed. What the operator sees, whatever Qt believes of the frame. An
// empty rectangle off X11.
namespace ScreenFrame {

QRect of(const QWidget& window);

}
