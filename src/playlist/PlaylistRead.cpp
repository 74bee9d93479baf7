#include "PlaylistRead.h"

#include "core/PlaylistFile.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QObject>

using namespace PlaylistGrid;

namespace {
constexpr qsizetype Slot = PlaylistEntry::SlotLength;
// Slots read at a time.
constexpr qsizetype ChunkSlots = 1024;

// Adds record `index`, of which the file holds `held` (a whole slot, or the
// start of a last slot cut short), and its row.
void addRecord(PlaylistRows& list, qsizetype index, QByteArrayView held)
{
    list.records.append(held);
    const QByteArray padded = held.size() < Slot ? list.records.slot(qint32(index)) : QByteArray();
    const QByteArrayView slot = padded.isEmpty() ? held : QByteArrayView(padded);
    const PlaylistSlot record(slot.data());
    PlaylistModel::Row& row = list.rows.emplace_back();
    if (PlaylistGrid::isDamaged(held)) {
        row.record = qint32(index);
        row.fileBackground = PlaylistGrid::DamagedColour;
        row.fileText = Qt::white;
        list.damagedRows.append(int(index));
        return;
    }
    // The row reads its texts from the record unless a save would not
    // give the record back; its looks wait until it is shown.
    if (savesAsRead(record)) {
        row.record = qint32(index);
        row.looksPending = true;
    } else {
        row.cells = cellsOf(PlaylistEntry::decode(slot.toByteArray()));
        row.loadedRecord = qint32(index);
        list.ownRows.append(int(index));
    }
}

// The rows of the local file `localPath`; a path/file access error when it cannot be opened.
PlaylistRows readLocalRows(const QString& localPath, const QString& path)
{
    QFile file(localPath);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    return readRows(file, path);
}
}

PlaylistRows readRows(QIODevice& file, const QString& path)
{
    PlaylistRows list;
    // The records that are there are read, however the file ends (count rounded half to even).
    const qsizetype expected = PlaylistFile::recordCount(file.size());
    list.rows.reserve(expected); // exactly: a long list's rows stay without room to grow
    list.records.reserve(expected);
    QByteArray chunk;
    qsizetype left = 0; // bytes of the chunk not yet taken
    for (;;) {
        chunk.remove(0, chunk.size() - left);
        chunk.resize(left + ChunkSlots * Slot);
        const qint64 got = file.read(chunk.data() + left, ChunkSlots * Slot);
        chunk.resize(left + std::max<qint64>(got, 0));
        list.fileSize += std::max<qint64>(got, 0);
        qsizetype at = 0;
        for (; chunk.size() - at >= Slot; at += Slot)
            addRecord(list, list.rows.size(), QByteArrayView(chunk).sliced(at, Slot));
        left = chunk.size() - at;
        if (got <= 0) break;
    }
    if (!PlaylistFile::wholeSlots(list.fileSize))
        qCWarning(logPlaylist).noquote() << path << "ends in a partial slot:" << list.fileSize << "bytes";
    if (list.rows.size() < PlaylistFile::recordCount(list.fileSize))
        addRecord(list, list.rows.size(), QByteArrayView(chunk).last(left));
    return list;
}

PlaylistRows readRows(const QString& path)
{
    // The queue's pop may still be on its way to the disk: read what it will leave.
    if (std::optional<QByteArray> pending = FileWriteQueue::pendingContent(path)) {
        QBuffer bytes(&*pending);
        bytes.open(QIODevice::ReadOnly);
        return readRows(bytes, path);
    }
    return readLocalRows(PlaylistFile::localFile(path), path);
}

PlaylistReadBehind::PlaylistReadBehind(
    const QString& localPath, const QString& path, QObject* receiver, std::function<void()> ready)
    : m_rows(std::async(std::launch::async, [localPath, path, receiver, ready = std::move(ready)] {
        // The receiver hears of the rows, or of a failed read, either way:
        // its destructor waits for this thread, so it is still there.
        struct Tell {
            QObject* receiver;
            const std::function<void()>& ready;
            ~Tell() { QMetaObject::invokeMethod(receiver, ready, Qt::QueuedConnection); }
        } tell { receiver, ready };
        return readLocalRows(localPath, path);
    }))
{
}

PlaylistReadBehind::~PlaylistReadBehind()
{
    if (m_rows.valid()) m_rows.wait();
}

PlaylistRows PlaylistReadBehind::take() { return m_rows.get(); }
