#include "PlaylistFile.h"

#include "platform/FileBeside.h"
#include "platform/FileLocation.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QFile>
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

QByteArray readBytes(const QString& path)
{
    // The queue's pop may still be on its way to the disk: read what it will leave.
    if (std::optional<QByteArray> pending = FileWriteQueue::pendingContent(path)) return *pending;
    QFile file(localFile(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    // A buffer of the file's size: readAll() would leave it room to grow by a sixth.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    bytes.truncate(qMax<qint64>(0, file.read(bytes.data(), bytes.size())));
    return bytes;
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
    const std::optional<qint64> pendingSize = FileWriteQueue::pendingSize(path);
    QFile file(FileLocation::forWrite(path));
    if (!pendingSize && !file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    if (recordCount(pendingSize ? *pendingSize : file.size()) == 0) return false;
    first = PlaylistEntry::decode(readSlot(path, 0));
    return true;
}

QByteArray readSlot(const QString& path, qint64 offset)
{
    if (std::optional<QByteArray> pending = FileWriteQueue::pendingBytes(path, offset, Slot)) return *pending;
    QFile file(FileLocation::forWrite(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    file.seek(offset);
    return file.read(Slot);
}

void write(const QString& path, const QList<PlaylistEntry>& entries) { writeBytes(path, encode(entries)); }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    FileWriteQueue::waitFor(path);
    FileBeside::replaceOrRaise(FileLocation::forWrite(path), bytes, logPlatform());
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
    FileWriteQueue::waitFor(from);
    QFile source(FileLocation::forRead(from));
    if (!PlainFile::open(source, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    writeBytes(to, source.readAll());
}

}
