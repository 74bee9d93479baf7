#pragma once

#include <QStringList>

class QWidget;

// Windows of other subsystems that the operator window opens before they
// are built: a plain window with the window's name stands in, one each.
namespace LaterWindows {
using Opener = QWidget* (*)();
// A registered opener replaces the stand-in for that name.
void setOpener(const QString& name, Opener opener);
// `lines`, when given, are listed in the stand-in (its list List1).
QWidget* show(const QString& name, const QString& caption, const QStringList& lines = {});
}
