#pragma once

#include <QString>

class QWidget;

// Whether the output window is seen on its screen: shown, not minimised,
// and, on X, mapped and not mostly covered by another program's window above it
// (asked of the X server, which knows what the viewer sees; off X, Qt's
// own state is all there is).
namespace OutputOnScreen {

// Empty when it is seen; else why not ("output window not shown",
// "output window minimised", "output window not mapped", "output window covered").
QString whyNot(const QWidget& window);

// Covered: this share of the window or more lies under windows above it.
constexpr double CoveredShare = 0.5;

}
