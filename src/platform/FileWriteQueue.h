#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// Writes that must not hold up the UI thread while a session is on air (the
// queue file with its flush to disk, the play log, the status files): one
// worker thread does them one at a time, in the order they were asked for,
// whatever the file. A reader of such a file asks here first, so it never
// sees the file before its pending writes, and never waits for the writer:
// a drive that stalls holds up the writer alone. The program's end waits
// for the writes a few seconds at most and keeps the rest beside.
// Paths are Windows paths, resolved when the write is asked for.
namespace FileWriteQueue {

// Runs on the UI thread with the error's text when a replacement failed (the old file stays whole).
using Failure = std::function<void(const QString& error)>;

// Replaces the file whole with `content`: a temporary file in its folder,
// flushed to disk and renamed over it. A replacement still waiting as the
// last write asked for takes the new content in its place. A file that holds
// `content` as this writer left it (this run, untouched since) is not
// rewritten. Content that the drive refuses (no room, read-only, no
// permission, an I/O error) waits, in memory and in a side file on the state
// drive for the next start, and is written as soon as the drive takes it;
// the operator is told once. A missing folder or unmapped drive raises error 76
// here, as opening the file would. Content that means something only beside
// another file (a resume point beside its queue) names it as `keptWith`: the
// next start puts it in place only while that file stands as it did, and
// content kept for both goes back for both or for neither.
void replace(const QString& path, const QByteArray& content, Failure onFailure = {}, const QString& keptWith = {});
// Replaces the file with all but its first `bytes` bytes, as replace does;
// the UI thread never holds the file's contents for it.
void dropLeading(const QString& path, qint64 bytes, Failure onFailure = {});
// Adds `bytes` at the end of the file, creating it when absent; raises as replace does.
// Bytes that the drive refuses wait in order, in memory (a few MB a file)
// and in a side file on the state drive, and are written as soon as it takes
// them, before any later append of the file; a replacement or deletion of
// the file puts an end to them. A link planted at the file's name is set
// aside and the bytes go to a file of the program's own there.
void append(const QString& path, const QByteArray& bytes);
// Deletes the file when it exists.
void remove(const QString& path);

// The file as it will be once its pending writes are done: its size,
// `length` bytes from `offset`, or all of it. Nothing when none is pending:
// the file itself is then up to date.
std::optional<qint64> pendingSize(const QString& path);
std::optional<QByteArray> pendingBytes(const QString& path, qint64 offset, qint64 length);
std::optional<QByteArray> pendingContent(const QString& path);
// The same, and with none pending, the file as the writer last wrote it or
// read it for a reader (readAndKeep()), while the file stands on disk as it
// did then (its stamp, which the kernel has in memory: no read of the
// drive); nothing when the writer does not know it.
std::optional<qint64> knownSize(const QString& path);
std::optional<QByteArray> knownBytes(const QString& path, qint64 offset, qint64 length);
// The file read whole from disk, and known from now on (a file of up to
// `RememberedLimit`) unless a write of it was asked for since; nothing when
// it cannot be read.
std::optional<QByteArray> readAndKeep(const QString& path);
// The file was just written whole with `bytes` by its reader's own hand: the
// same, without reading it.
void written(const QString& path, const QByteArray& bytes);
inline constexpr qint64 RememberedLimit = qint64(64) << 20;
// Whether writes of the file asked for are not done yet.
bool pending(const QString& path);
// Waits until every write asked for so far is done.
void drain();
// The same for at most `bound`; false when writes are still in line.
bool drainWithin(std::chrono::milliseconds bound);

// At start, before anything reads them: the files whose new content an
// earlier run kept in side files for want of room get it, unless they have
// changed since (or it waits for room again, where readers see it).
void takeBackKeptFiles();
// At start, before anything is appended: the bytes that an earlier run kept
// in side files for want of room are written first (or wait for room again).
void takeBackKeptLines();
// At the program's end: waits for every write, tries once more what waits
// for room, and says in the log what is left and where it is kept.
void finish();
// The same for an end that cannot wait long: past `bound`, what is still in
// line (the write the drive holds up included) is kept beside with what
// waits for the drive, for the next start, the log says what, and the
// writer is left where it is; false then.
bool finishWithin(std::chrono::milliseconds bound);

// For tests: runs on the worker thread before each write, with its local path;
// a hook may block to hold the writes back, or look at the files between two writes.
void setBeforeEachWrite(std::function<void(const QString& localPath)> hook);

}
