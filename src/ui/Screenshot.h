#pragma once

#include <QString>
#include <functional>

class QWidget;

// The developer screenshot: the first five developer double-clicks of a run,
// in any windows, do nothing; every later one saves a picture of the window
// clicked as a bitmap file named by the window's tag.
namespace Screenshot {

// Where the shots go; a sub-folder per edition is made below it.
QString folder();

// The shot file of a name tag such as "\QD-categories":
// folder, edition display name, tag and ".bmp" unless the tag has it.
QString shotPath(const QString& tag);

// One developer double-click on `window` (ManualShotCount counts it).
void DeveloperShot(QWidget* window, const QString& tag);

// Makes double-clicks on `target` (a window or one of its panels) developer
// double-clicks of its window; the tag is asked for at each click.
void attach(QWidget* target, std::function<QString()> tag);
void attach(QWidget* target, const QString& tag);

}
