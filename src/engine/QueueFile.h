#pragma once

#include "core/PlaylistEntry.h"

#include <optional>

// The playout queue: the current playlist file read record by record, and
// the pop of its top records. Paths are Windows paths; an absent file is
// created empty, as the record opening does. Reads see a pop that is still
// on its way to the disk.
namespace QueueFile {

// <DataFolder>\PlayList.Ref of the running data folder.
QString currentPath();

// The file as it stands on disk: which file it is, its size and its last
// change. Two equal stamps mean the same contents; nothing while writes of
// the file are on their way or it cannot be looked at.
struct Stamp {
    quint64 device = 0, inode = 0;
    qint64 size = 0, changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};
std::optional<Stamp> stamp(const QString& path);

int count(const QString& path);
// Record `number` (from 1); `storedTime` receives the Time field with its padding.
PlaylistEntry read(const QString& path, int number, QString* storedTime = nullptr);

// Every record's bytes at once, for readers that scan the whole queue.
QByteArray readAll(const QString& path);

// Record `number` as read() gives it, when its slot is one the editor
// writes: false for a damaged record (a last slot too short for its fields,
// a Time or File with control characters, a From or To that is no number),
// `entry` left as it was.
bool readIntact(const QString& path, int number, PlaylistEntry& entry, QString* storedTime = nullptr);
// How many damaged records follow one another from record `number` on.
int damagedRun(const QString& path, int number);

// Keeps the queue as it is now beside it, in PlayListBeforeSkips.Ref, written
// behind the queue's pending writes: what a run of skipped entries removes
// can be added back from there.
void keepBeforeSkips(const QString& path);

// Removes the first `records` records: the bytes after them are kept as
// they are and written through a temporary file renamed over the old one,
// off the UI thread (see FileWriteQueue). A failure of that write is shown as
// `failureMessage` with the error number, the old file staying whole.
// Returns the count before the pop.
int popTop(const QString& path, int records = 1, const QString& failureMessage = {});

}
