#pragma once

#include "core/PlaylistEntry.h"

// The playout queue: the current playlist file read record by record, and
// the pop of its top records. Paths are Windows paths; an absent file is
// created empty, as the record opening does. Reads see a pop that is still
// on its way to the disk.
namespace QueueFile {

// <DataFolder>\PlayList.Ref of the running data folder.
QString currentPath();

int count(const QString& path);
// Record `number` (from 1); `storedTime` receives the Time field with its padding.
PlaylistEntry read(const QString& path, int number, QString* storedTime = nullptr);

// Every record's bytes at once, for readers that scan the whole queue.
QByteArray readAll(const QString& path);

// A file the editor never writes: a length that is not a whole number of
// records, or a first record whose Time or File holds control characters
// (random bytes, a file of zeros). The queue leaves such a file as it is.
bool damaged(const QString& path);

// Removes the first `records` records: the bytes after them are kept as
// they are and written through a temporary file renamed over the old one,
// off the UI thread (see FileWriteQueue). A failure of that write is shown as
// `failureMessage` with the error number, the old file staying whole.
// Returns the count before the pop.
int popTop(const QString& path, int records = 1, const QString& failureMessage = {});

}
