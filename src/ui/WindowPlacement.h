#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Windows open wholly on the screen they belong to, whatever its size: a
// window placed partly off its screen moves onto it, and one larger than the
// screen's free area shrinks to it.
namespace WindowPlacement {

// Where a window of `frame` (its outer edge, title bar included; `margins`
// the part of it that is the window manager's) goes on a screen whose free
// area is `area`: its inner geometry.
QRect fitted(const QRect& frame, const QMargins& margins, const QRect& area);

// Moves and, where it must, shrinks `window` onto its screen now.
void fitOnScreen(QWidget& window);

// The frame a window of `frame` takes beside `taken` (the output's picture)
// on a screen whose free area is `area`: right of it or below it, narrowed or
// lowered to the room there but never under `narrowest`, leaving room for a
// window of `keepRoomFor` (the main menu) where the room allows both. Empty
// when the screen has no such room.
QRect besidePlace(const QRect& frame, const QRect& area, const QRect& taken, const QSize& narrowest,
    const QSize& keepRoomFor = {});

// Moves `window` off the area `taken` on its screen (the output window on
// the operator's one display): beside it where the screen has room (see
// besidePlace; `narrowest` and `keepRoomFor` are frame sizes), else as far
// from it as the screen allows, the window wholly on the screen.
void placeBeside(QWidget& window, const QRect& taken, const QSize& narrowest, const QSize& keepRoomFor = {});

// From now on every framed top-level window is fitted as it is shown.
// Frameless windows (the output, the splash) keep the place they chose.
void fitEveryWindowAsShown();

}
