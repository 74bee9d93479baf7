#include "QueueFile.h"

#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/PlaylistFile.h"
#include "platform/FileLocation.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"

#include <QFile>
#include <cmath>
#include <sys/stat.h>

namespace QueueFile {

namespace {

constexpr int Slot = PlaylistEntry::SlotLength;

// `length` bytes from `offset` of the queue as it is once its pending writes
// are done, from what the writer knows of it: read from disk once, the queue
// needs no disk while its drive stalls.
QByteArray bytesAt(const QString& path, qint64 offset, qint64 length)
{
    return PlaylistFile::readRange(path, offset, length);
}

qint64 sizeOf(const QString& path) { return PlaylistFile::size(path); }

PlaylistEntry entryOf(QByteArray slot, QString* storedTime)
{
    slot.append(Slot - slot.size(), '\0');
    if (storedTime) *storedTime = PlaylistEntry::storedTime(slot);
    return PlaylistEntry::decode(slot);
}

QByteArray slotAt(const QString& path, int number) { return bytesAt(path, qint64(number - 1) * Slot, Slot); }
}

QString currentPath() { return DataFiles::currentPlaylist(App.DataFolder); }

std::optional<Stamp> stamp(const QString& path)
{
    if (FileWriteQueue::pending(path)) return std::nullopt;
    struct stat info {};
    if (::stat(QFile::encodeName(FileLocation::forWrite(path)).constData(), &info) != 0) return std::nullopt;
    return Stamp { quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
        qint64(info.st_mtim.tv_nsec) };
}

int count(const QString& path) { return PlaylistFile::recordCount(sizeOf(path)); }

PlaylistEntry read(const QString& path, int number, QString* storedTime)
{
    return entryOf(slotAt(path, number), storedTime);
}

bool readIntact(const QString& path, int number, PlaylistEntry& entry, QString* storedTime)
{
    const QByteArray slot = slotAt(path, number);
    if (!PlaylistFile::intact(slot)) return false;
    entry = entryOf(slot, storedTime);
    return true;
}

int damagedRun(const QString& path, int number)
{
    const qint64 size = sizeOf(path);
    const qint64 from = qint64(number - 1) * Slot;
    const QByteArray rest = bytesAt(path, from, qMax<qint64>(0, size - from));
    // Every record counted begins inside the file, the last one maybe cut short.
    const int records = PlaylistFile::recordCount(size) - (number - 1);
    int run = 0;
    for (; run < records; ++run) {
        const qint64 at = qint64(run) * Slot;
        if (PlaylistFile::intact(QByteArrayView(rest).sliced(at, qMin<qint64>(Slot, rest.size() - at)))) break;
    }
    return run;
}

QByteArray readAll(const QString& path) { return bytesAt(path, 0, sizeOf(path)); }

void keepBeforeSkips(const QString& path)
{
    const QString kept = path.left(path.lastIndexOf(u'\\') + 1) + QStringLiteral("PlayListBeforeSkips.Ref");
    FileWriteQueue::replace(kept, readAll(path), [kept](const QString& error) {
        qCWarning(logEngine).noquote()
            << "the queue as it was before the skips could not be kept in" << kept << error;
    });
}

int popTop(const QString& path, int records, const QString& failureMessage)
{
    const int n = count(path);
    if (n == 0) return 0;
    FileWriteQueue::dropLeading(path, qint64(qBound(0, records, n)) * Slot, [failureMessage](const QString&) {
        if (!failureMessage.isEmpty())
            SharedHelpers::ShowMessage(failureMessage + Vb::Str(Err::PathFileAccess));
    });
    return n;
}

}
