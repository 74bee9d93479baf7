#include "PlaylistFile.h"

#include "platform/FileBeside.h"
#include "platform/FileLocation.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
constexpr int Slot = PlaylistEntry::SlotLength;
}

namespace PlaylistFile {

int recordCount(qint64 fileLength) { return int(Vb::roundHalfEven(double(fileLength) / Slot)); }

bool wholeSlots(qint64 fileLength) { return fileLength % Slot == 0; }

bool intact(QByteArrayView slot)
{
    // Time and File, the texts every record begins with.
    constexpr int leadingTexts = 210;
    if (slot.size() < PlaylistEntry::FieldBytes) return false;
    for (const char byte : slot.first(leadingTexts))
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) return false;
    const PlaylistSlot record(slot.data());
    return std::isfinite(record.From()) && std::isfinite(record.To());
}

namespace {

// The file's bytes from disk, known to the writer from then on: the next
// read needs no disk, nor does any while the drive stalls.
QByteArray readAndRemember(const QString& path)
{
    std::optional<QByteArray> bytes = FileWriteQueue::readAndKeep(path);
    if (!bytes) raiseError(Err::PathFileAccess);
    return *bytes;
}

}

QByteArray readBytes(const QString& path)
{
    // The queue's pop may still be on its way to the disk: read what it will leave.
    if (std::optional<QByteArray> known = FileWriteQueue::knownBytes(path, 0, -1)) return *known;
    localFile(path);
    return readAndRemember(path);
}

QString localFile(const QString& path)
{
    const QString local = FileLocation::forWrite(path);
    QFile file(local);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    return local;
}

QList<PlaylistEntry> decode(const QByteArray& bytes)
{
    const int count = recordCount(bytes.size());
    QList<PlaylistEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append(PlaylistEntry::decode(bytes.mid(qsizetype(i) * Slot, Slot)));
    return entries;
}

QByteArray encode(const QList<PlaylistEntry>& entries)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(entries.size()) * Slot);
    for (const PlaylistEntry& e : entries)
        bytes.append(e.encode());
    return bytes;
}

QList<PlaylistEntry> read(const QString& path) { return decode(readBytes(path)); }

bool readFirst(const QString& path, PlaylistEntry& first)
{
    if (recordCount(size(path)) == 0) return false;
    first = PlaylistEntry::decode(readSlot(path, 0));
    return true;
}

QByteArray readSlot(const QString& path, qint64 offset) { return readRange(path, offset, Slot); }

QByteArray readRange(const QString& path, qint64 offset, qint64 length)
{
    if (std::optional<QByteArray> known = FileWriteQueue::knownBytes(path, offset, length)) return *known;
    const QString local = localFile(path);
    if (QFileInfo(local).size() <= FileWriteQueue::RememberedLimit) return readAndRemember(path).mid(offset, length);
    QFile file(local);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    file.seek(offset);
    return file.read(length);
}

qint64 size(const QString& path)
{
    if (const std::optional<qint64> known = FileWriteQueue::knownSize(path)) return *known;
    const QString local = localFile(path);
    const qint64 onDisk = QFileInfo(local).size();
    return onDisk <= FileWriteQueue::RememberedLimit ? readAndRemember(path).size() : onDisk;
}

void write(const QString& path, const QList<PlaylistEntry>& entries) { writeBytes(path, encode(entries)); }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Behind the writes of the file still on their way, never waiting for them.
    if (FileWriteQueue::pending(path)) {
        FileWriteQueue::replace(path, bytes);
        return;
    }
    FileBeside::replaceOrRaise(FileLocation::forWrite(path), bytes, logPlatform());
    FileWriteQueue::written(path, bytes);
}

int dropLeading(const QString& path, int count)
{
    const QByteArray bytes = readBytes(path);
    const int dropped = std::clamp(count, 0, recordCount(bytes.size()));
    if (dropped > 0) writeBytes(path, bytes.mid(qsizetype(dropped) * Slot));
    return dropped;
}

void copyOver(const QString& from, const QString& to)
{
    if (std::optional<QByteArray> known = FileWriteQueue::knownBytes(from, 0, -1)) {
        writeBytes(to, *known);
        return;
    }
    QFile source(FileLocation::forRead(from));
    if (!PlainFile::open(source, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    writeBytes(to, source.readAll());
}

}
