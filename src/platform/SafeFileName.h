#pragma once

#include <QString>

// Names the operator types that become file names (a playlist saved under a
// typed name, an export file, a news message) must stay inside the folder the
// program chose: a bare file name, never a path.
namespace SafeFileName {

// True for a name that can stand alone in a folder: not blank, not "." or
// ".." (nor dots alone), no "\" or "/", no drive colon, no control characters.
// Dots inside a name ("news..ref") are part of it.
bool isBare(const QString& name);

// Raises error 52 (bad file name) unless `name` is bare.
void require(const QString& name);

}
