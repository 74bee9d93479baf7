#pragma once

#include <QString>

// The user's runtime folder, where the program keeps its lock and the
// companion's process record. Tests give each of their worlds its own.
namespace RuntimeFolder {

// The folder set by use(), else the user's runtime folder, else the temporary folder.
QString path();
// Makes `folder` the runtime folder; an empty one goes back to the user's.
void use(const QString& folder);

}
