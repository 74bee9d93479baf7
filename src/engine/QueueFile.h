#pragma once

#include "core/PlaylistEntry.h"

// The playout queue: the current playlist file read record by record, and
// the pop of its top record. Paths are Windows paths; an absent file is
// created empty, as the record opening does.
namespace QueueFile {

// <DataFolder>\PlayList.Ref of the running data folder.
QString currentPath();

int count(const QString& path);
// Record `number` (from 1); `storedTime` receives the Time field with its padding.
PlaylistEntry read(const QString& path, int number, QString* storedTime = nullptr);
QList<PlaylistEntry> readAll(const QString& path);

// Removes record 1 by rewriting records 2..n byte for byte through a
// temporary file renamed over the old one; on a failure the old file stays
// whole and the error is raised. Returns the count before the pop.
int popTop(const QString& path);

}
