#include "PlaylistFile.h"

#include "platform/FileLocation.h"
#include "platform/FileWriteQueue.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QFile>
#include <QSaveFile>

namespace {
constexpr int Slot = PlaylistEntry::SlotLength;

// Entry `number` (from 1) of a file's bytes; the part of a slot past the end reads as zero bytes.
PlaylistEntry entryIn(const QByteArray& bytes, int number)
{
    QByteArray slot = bytes.mid(qsizetype(number - 1) * Slot, Slot);
    slot.append(Slot - slot.size(), '\0');
    return PlaylistEntry::decode(slot);
}
}

namespace PlaylistFile {

int recordCount(qint64 fileLength) { return Vb::toInteger(Vb::roundHalfEven(double(fileLength) / Slot)); }

QList<PlaylistEntry> read(const QString& path)
{
    QList<PlaylistEntry> entries;
    // The queue's pop is still on its way to the disk: read what it will leave.
    if (const auto pending = FileWriteQueue::pendingContent(path)) {
        const int count = recordCount(pending->size());
        entries.reserve(count);
        for (int i = 1; i <= count; ++i)
            entries.append(entryIn(*pending, i));
        return entries;
    }
    RecordFile file(path, Slot);
    const int count = Vb::toInteger(file.count(RecordFile::Count::RoundHalfEven));
    entries.reserve(count);
    for (int i = 1; i <= count; ++i)
        entries.append(PlaylistEntry::fromRecord(file.read(i)));
    return entries;
}

bool readFirst(const QString& path, PlaylistEntry& first)
{
    if (const auto pending = FileWriteQueue::pendingContent(path)) {
        if (recordCount(pending->size()) == 0) return false;
        first = entryIn(*pending, 1);
        return true;
    }
    RecordFile file(path, Slot);
    if (file.count(RecordFile::Count::RoundHalfEven) == 0) return false;
    first = PlaylistEntry::fromRecord(file.read(1));
    return true;
}

void write(const QString& path, const QList<PlaylistEntry>& entries)
{
    QList<Record> records;
    records.reserve(entries.size());
    for (const PlaylistEntry& e : entries)
        records.append(e.toRecord());
    FileWriteQueue::waitFor(path);
    RecordFile::rewrite(path, Slot, records);
}

int dropLeading(const QString& path, int count)
{
    QList<PlaylistEntry> entries = read(path);
    const int dropped = std::min<int>(count, entries.size());
    if (dropped > 0) {
        entries.remove(0, dropped);
        write(path, entries);
    }
    return dropped;
}

}

void PlaylistFile::copyOver(const QString& from, const QString& to)
{
    FileWriteQueue::waitFor(from);
    FileWriteQueue::waitFor(to);
    QFile source(FileLocation::forRead(from));
    if (!source.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    const QByteArray bytes = source.readAll();
    QSaveFile target(FileLocation::forWrite(to));
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        raiseError(Err::PathFileAccess);
}
