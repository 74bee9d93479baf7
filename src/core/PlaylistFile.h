#pragma once

#include "PlaylistEntry.h"

#include <QList>

// Playlist files (PlayList.Ref, PlayList.bak, named lists): records of
// PlaylistEntry, numbered from 1, no header. Paths are Windows paths. A file
// is read in one read and written whole: a temporary file in the same folder
// renamed over the old one.
namespace PlaylistFile {

// File length / 712, rounded half to even. A queue may hold more records
// than a 16-bit count: a longer one loads and plays whole.
int recordCount(qint64 fileLength);
// True when the length is a whole number of slots, as every writer leaves it.
bool wholeSlots(qint64 fileLength);
// Whether a slot's bytes (fewer for the last slot of a cut file) hold a
// record as the editor writes one: its fields all there, no control
// characters in its Time and File, a From and To that are numbers.
bool intact(QByteArrayView slot);

// The file's bytes. An absent file is created empty, as the record opening
// does; a missing folder raises error 76.
QByteArray readBytes(const QString& path);
// The local file readBytes reads when no write of the file is pending,
// created empty when absent (a missing folder raises error 76).
QString localFile(const QString& path);
// The records of a file's bytes; a short last slot reads as padded with zeros.
QList<PlaylistEntry> decode(const QByteArray& bytes);
QByteArray encode(const QList<PlaylistEntry>& entries);

// Every record in order (readBytes, then decode).
QList<PlaylistEntry> read(const QString& path);
// The first record; false for an empty file.
bool readFirst(const QString& path, PlaylistEntry& first);
// The slot's bytes at `offset` as the file will be once its pending writes are
// done; fewer bytes past its end.
QByteArray readSlot(const QString& path, qint64 offset);
// `length` bytes from `offset` (all when negative), and the size, of the file
// as it will be: from what the file writer knows of it, else from disk, read
// whole once (a file of up to FileWriteQueue::RememberedLimit) and known to
// the writer from then on, so that later reads need no disk.
QByteArray readRange(const QString& path, qint64 offset, qint64 length);
qint64 size(const QString& path);

void write(const QString& path, const QList<PlaylistEntry>& entries);
void writeBytes(const QString& path, const QByteArray& bytes);

// Drops the first `count` records (the queue pop); returns how many were there.
int dropLeading(const QString& path, int count);

// Copies one playlist file over another (the backup and its restore).
void copyOver(const QString& from, const QString& to);

}
