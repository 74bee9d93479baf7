#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// How the schedule's small windows open and look. Each is a single instance
// held by Forms; closing one only hides it, and the next opening loads it
// afresh, so no window keeps state between openings.
namespace ScheduleWindows {

// Raises the window when it is open; otherwise loads a fresh one and shows it.
QWidget* open(const QString& name);
// Loads a fresh window and shows it, replacing one that is open.
QWidget* reopen(const QString& name);

enum Chrome { NoCloseBox = 0, CloseBox = 1, OnTop = 2 };
// A modeless tool window titled `title` with the main window's icon; Esc
// presses `escapeButton`; developer double-clicks save its picture under `shotTag`.
void dress(
    QWidget* window, const QString& title, int chrome, QAbstractButton* escapeButton, const QString& shotTag);

}
