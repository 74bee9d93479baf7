#pragma once

#include <QString>

// Where a file named by a Windows path lives locally, with the run-time
// errors the program's file statements raise: an unmapped drive or a missing
// folder is "path not found" (76), a missing file on read "file not found" (53).
namespace FileLocation {

// The local path of a file that is about to be opened or created.
QString forWrite(const QString& path);
// The local path of a file that must exist.
QString forRead(const QString& path);

}
