#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The main menu keeps out of the operator's way and off the picture on air.
// While the operator window is on the screen the menu stands clear of it and
// of the output; where the screen has no such room (a small screen with the
// output beside it), the menu steps aside until the operator window goes.
// When the operator window goes, the menu comes back where it was.
namespace MenuPlacement {

// Where a menu of `menu` size goes on a screen whose free area is `area`:
// clear of `operatorFrame` and `outputFrame`, nearest `from`. Empty when no
// place on the screen is clear of both.
QRect clearPlace(const QSize& menu, const QRect& area, const QRect& operatorFrame, const QRect& outputFrame,
    const QPoint& from);

// From now on the main menu (`frmMain`) keeps clear of the operator window (`frmMovieData`).
void keepClearOfTheOperatorWindow();

}
