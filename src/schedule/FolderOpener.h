#pragma once

#include <QString>
#include <functional>

// Opens a folder (a Windows path) for the operator in the desktop's file
// manager, through the desktop opener (DesktopOpener): never a command line.
namespace FolderOpener {

void open(const QString& folder);

// Tests put a recorder in place of the desktop; an empty handler restores it.
using Handler = std::function<void(const QString& localFolder)>;
void setHandler(Handler handler);

}
