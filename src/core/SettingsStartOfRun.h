#pragma once

#include <QString>

// Start-of-run values: the first entry's time, the resume position, the category folders.
struct StartOfRunSettings {
    QString FirstItemPlayTime; // "HHMMSS" of the first playlist entry
    qint32 PlayPosition = 0; // resume position, whole seconds
    QString CategoryFolders[12];
    QString CategoryNames[13];
    QString AdFolder;
};
