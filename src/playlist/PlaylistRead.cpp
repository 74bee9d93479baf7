#include "PlaylistRead.h"

#include "core/PlaylistFile.h"
#include "platform/Log.h"

#include <QObject>

using namespace PlaylistGrid;

PlaylistRows readRows(QByteArray bytes, const QString& path)
{
    PlaylistRows list;
    list.bytes = std::move(bytes);
    const qsizetype size = list.bytes.size();
    // The records that are there are read, however the file ends (count rounded half to even).
    if (!PlaylistFile::wholeSlots(size))
        qCWarning(logPlaylist).noquote() << path << "ends in a partial slot:" << size << "bytes";
    const qsizetype count = PlaylistFile::recordCount(size);
    // Shared with the file's bytes, not copied, unless a last slot must be padded.
    list.records = list.bytes;
    if (list.records.size() < count * PlaylistEntry::SlotLength)
        list.records.resize(count * PlaylistEntry::SlotLength, '\0');
    list.rows.reserve(count); // exactly: a long list's rows stay without room to grow
    list.rows.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        const PlaylistSlot record(list.records.constData() + i * PlaylistEntry::SlotLength);
        PlaylistModel::Row& row = list.rows[i];
        const qsizetype at = i * PlaylistEntry::SlotLength;
        // The last slot of a cut file holds only what the file holds of it.
        const qsizetype held = std::min<qsizetype>(PlaylistEntry::SlotLength, size - at);
        if (PlaylistGrid::isDamaged(QByteArrayView(list.records).sliced(at, std::max<qsizetype>(held, 0)))) {
            row.record = qint32(i);
            row.fileBackground = PlaylistGrid::DamagedColour;
            row.fileText = Qt::white;
            list.damagedRows.append(int(i));
            continue;
        }
        // The row reads its texts from the record unless a save would not
        // give the record back; its looks wait until it is shown.
        if (savesAsRead(record)) {
            row.record = qint32(i);
            row.looksPending = true;
        } else {
            row.cells = cellsOf(PlaylistEntry::decode(
                list.records.mid(i * PlaylistEntry::SlotLength, PlaylistEntry::SlotLength)));
            list.ownRows.append(int(i));
        }
    }
    return list;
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
        return readRows(PlaylistFile::readLocal(localPath), path);
    }))
{
}

PlaylistReadBehind::~PlaylistReadBehind()
{
    if (m_rows.valid()) m_rows.wait();
}

PlaylistRows PlaylistReadBehind::take() { return m_rows.get(); }
