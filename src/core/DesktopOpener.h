#pragma once

#include <QString>
#include <functional>

// Opens a local folder or file for the operator with the desktop's opener
// (xdg-open, found on PATH), started with an argument list and watched to its
// end. An opener that is missing, cannot start or finds no program for the
// path is told to the operator in one message and written to the log in one
// line; its own output is not passed on.
namespace DesktopOpener {

// Returns at once. `notOpened` is the message shown when the path could not
// be opened; empty gives one that names the path.
void open(const QString& localPath, const QString& notOpened = {});

// Tests put a recorder in place of the desktop; an empty handler restores it.
using Handler = std::function<void(const QString& localPath)>;
void setHandler(Handler handler);

}
