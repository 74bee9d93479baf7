#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The main menu keeps out of the operator's way. While the operator window
// is on the screen the menu stands clear of it, covering as little of the
// output as it can, in front of the output; where the screen has no room
// clear of the operator window (a small screen with the output beside it),
// the menu steps aside until the operator window goes, when it comes back
// where it was.
namespace MenuPlacement {

// Where a menu of `menu` size goes on a screen whose free area is `area`:
// clear of `operatorFrame`, over as little of `outputFrame` as it can, nearest
// `from` among equals. Empty when no place on the screen is clear.
QRect clearPlace(const QSize& menu, const QRect& area, const QRect& operatorFrame, const QRect& outputFrame,
    const QPoint& from);

// From now on the main menu (`frmMain`) keeps clear of the operator window (`frmMovieData`).
void keepClearOfTheOperatorWindow();

}
