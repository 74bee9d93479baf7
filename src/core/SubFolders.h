#pragma once

#include <QStringList>

// The fixed sub-folders of the data folder, created at every start.
namespace SubFolders {

// Relative paths ("\scripts", "\skins\VideoBar"), parents before children.
QStringList list(bool radioEdition);

// Creates each sub-folder of `dataFolder` one level at a time, reusing a
// folder that exists under any letter case. Failures are ignored; the data
// folder itself is never created.
void makeSubFolders(const QString& dataFolder, bool radioEdition);

}
