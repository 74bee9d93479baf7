#pragma once

#include <QString>
#include <QStringList>

// Program-lifetime fields of the shared dialogs and helpers.

// The file list's folder at the last OK of the browse dialog; empty at start.
extern QString LastBrowseFolder;
// The folder last chosen in the folder picker (or dropped on a folder box).
extern QString SelectedFolderPath;
// Developer double-clicks in all windows together.
extern qint16 ManualShotCount;
// The screen fonts read at start: slots 0 .. FontCount - 1 hold the names,
// one more slot stays empty.
extern QStringList FontNames;
extern double FontCount;
