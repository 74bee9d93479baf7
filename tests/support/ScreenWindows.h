#pragma once

#include <QList>
#include <QRect>
#include <QString>

// The top-level windows of the X display as its window manager stacks them,
// whichever program they belong to: what an operator sees on the screen.
namespace ScreenWindows {

struct Shown {
    QString title;
    // The window manager's frame, title bar included (the window itself when unframed).
    QRect frame;
};

// Bottom to top, as the window manager lists them (_NET_CLIENT_LIST_STACKING);
// empty without a window manager or off X11.
QList<Shown> stacking();

}
