/*
 * Gives the shared fields their single storage; all start empty or zero.
 */
#include "SharedFields.h"

QString LastBrowseFolder;
QString SelectedFolderPath;
qint16 ManualShotCount = 0;
QStringList FontNames;
double FontCount = 0;
