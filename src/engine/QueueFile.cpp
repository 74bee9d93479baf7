#include "QueueFile.h"

#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "platform/FileLocation.h"
#include "platform/FileWriteQueue.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "core/PlaylistFile.h"

#include <QFile>

namespace QueueFile {

namespace {

constexpr int Slot = PlaylistEntry::SlotLength;
// Time and File, the texts every record begins with.
constexpr int LeadingTexts = 210;

// The file on disk, created empty when absent, open for reading.
void openOnDisk(QFile& file, const QString& path)
{
    file.setFileName(FileLocation::forWrite(path));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    if (!file.open(QIODevice::ReadOnly))
        raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
}

// `length` bytes from `offset` of the queue as it is once its pending writes are done.
QByteArray bytesAt(const QString& path, qint64 offset, qint64 length)
{
    if (const auto pending = FileWriteQueue::pendingBytes(path, offset, length)) return *pending;
    QFile file;
    openOnDisk(file, path);
    file.seek(offset);
    return file.read(length);
}

qint64 sizeOf(const QString& path)
{
    if (const auto pending = FileWriteQueue::pendingSize(path)) return *pending;
    QFile file;
    openOnDisk(file, path);
    return file.size();
}

}

QString currentPath() { return DataFiles::currentPlaylist(App.DataFolder); }

int count(const QString& path) { return PlaylistFile::recordCount(sizeOf(path)); }

PlaylistEntry read(const QString& path, int number, QString* storedTime)
{
    QByteArray slot = bytesAt(path, qint64(number - 1) * Slot, Slot);
    slot.append(Slot - slot.size(), '\0');
    if (storedTime) *storedTime = PlaylistEntry::storedTime(slot);
    return PlaylistEntry::decode(slot);
}

QByteArray readAll(const QString& path) { return bytesAt(path, 0, sizeOf(path)); }

bool damaged(const QString& path)
{
    const qint64 size = sizeOf(path);
    if (size % Slot != 0) return true;
    if (size == 0) return false;
    const QByteArray texts = bytesAt(path, 0, LeadingTexts);
    for (const char byte : texts)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) return true;
    return false;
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
