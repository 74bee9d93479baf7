#pragma once

#include "PlaylistEntry.h"

#include <QList>

// Playlist files (PlayList.Ref, PlayList.bak, named lists): records of
// PlaylistEntry, numbered from 1, no header. Paths are Windows paths.
namespace PlaylistFile {

// File length / 712, rounded half to even; more than 32,767 raises error 6.
int recordCount(qint64 fileLength);

// Every record in order. An absent file is created empty, as the record
// opening does; a missing folder raises error 76.
QList<PlaylistEntry> read(const QString& path);

// The first record, without reading the rest; false for an empty file.
bool readFirst(const QString& path, PlaylistEntry& first);

// Rewrites the file whole: a temporary file in the same folder renamed over it.
void write(const QString& path, const QList<PlaylistEntry>& entries);

// Drops the first `count` records (the queue pop); returns how many were there.
int dropLeading(const QString& path, int count);

}

namespace PlaylistFile {
// Copies one playlist file over another (the backup and its restore),
// through a temporary file beside the target.
void copyOver(const QString& from, const QString& to);
}
