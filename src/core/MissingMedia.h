#pragma once

#include <QStringList>

// The report of playlist entries whose media file is missing, written to
// Missing.txt in the data folder before the operator window opens.
namespace MissingMedia {

struct Folders {
    QString dataFolder;
    QStringList categoryFolders; // slots 0 to 11
    QString adFolder;
    QStringList extraFolders; // slots 0 to n; empty when never loaded
};

// Writes the report for the current playlist and returns whether an entry
// was missing. An entry whose code has no folder slot is reported as missing.
// A file that cannot be read or written raises its run-time error; the lines
// written so far stay.
bool writeReport(const Folders& folders);

// Lays fields out in print zones of 14 columns: each field after the first
// starts at the first zone column beyond the cursor.
QString printZones(const QStringList& fields);

}
