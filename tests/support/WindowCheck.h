#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// What an operator must see in a window: every control inside the window and
// the window on its screen, no two visible controls over each other unless
// the window lays one over the other, every button saying what it does in a
// caption that shows whole, and typed text reaching the text boxes that take
// it. Each fault is one line naming the control.
namespace WindowCheck {

using Overlap = QPair<const QWidget*, const QWidget*>;

// The window and its visible controls. `overlaps` are the pairs laid over
// each other on purpose (either order; a pair also covers the children of
// its two widgets); `scrolling` the widgets that run past their box on
// purpose, as a text band does.
QStringList faults(
    const QWidget& window, const QList<Overlap>& overlaps = {}, const QList<const QWidget*>& scrolling = {});

// The window's outer edge as the screen shows it: on X11 the window
// manager's frame as the X server has it, title bar included, else Qt's
// frame geometry.
QRect shownFrame(const QWidget& window);

// Under a window manager (the test runs under one when
// PELLIOR_WINDOW_MANAGER is set), waits until `window` has its frame and has
// stopped moving, a few seconds at most; at once without one.
void settle(QWidget& window);

// Types `text` into `box` (a line edit, a text editor, a spin box or an
// editable combo box) as keys; a fault unless the box then shows it.
QStringList typing(QWidget& box, const QString& text);

// The folder screenshots go into (PELLIOR_SCREENSHOTS, else ./screenshots), made if missing.
QString screenshotFolder();

// Saves the window's picture as `<screenshot folder>/<name>-<screen>.png`
// (screen as "1280x720") and returns the file.
QString save(QWidget& window, const QString& name);

// A short name of the widget for a fault line: class, object name, text.
QString describe(const QWidget& widget);

}
