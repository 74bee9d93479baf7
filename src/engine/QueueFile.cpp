#include "QueueFile.h"

#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "core/PlaylistFile.h"

#include <QFile>
#include <QSaveFile>

namespace QueueFile {

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(FileLocation::forWrite(path));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    if (!file.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    return file.readAll();
}

}

QString currentPath() { return DataFiles::currentPlaylist(App.DataFolder); }

int count(const QString& path)
{
    const QString local = FileLocation::forWrite(path);
    if (!QFile::exists(local)) readBytes(path);
    return PlaylistFile::recordCount(QFile(local).size());
}

PlaylistEntry read(const QString& path, int number, QString* storedTime)
{
    QFile file(FileLocation::forWrite(path));
    if (!file.exists()) readBytes(path);
    if (!file.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    file.seek(qint64(number - 1) * PlaylistEntry::SlotLength);
    QByteArray slot = file.read(PlaylistEntry::SlotLength);
    slot.append(PlaylistEntry::SlotLength - slot.size(), '\0');
    if (storedTime) *storedTime = PlaylistEntry::storedTime(slot);
    return PlaylistEntry::decode(slot);
}

QList<PlaylistEntry> readAll(const QString& path) { return PlaylistFile::read(path); }

int popTop(const QString& path)
{
    QFile source(FileLocation::forWrite(path));
    if (!source.exists() && source.open(QIODevice::WriteOnly)) source.close();
    if (!source.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    const qint64 size = source.size();
    const int n = PlaylistFile::recordCount(size);
    if (n == 0) return 0;
    // Records 2..n go out in one write straight from the mapped file; a short
    // last slot is padded so that the count stays what it was less one.
    const qint64 whole = qint64(n - 1) * PlaylistEntry::SlotLength;
    const qint64 kept = qBound<qint64>(0, size - PlaylistEntry::SlotLength, whole);
    const qint64 padding = whole - kept;
    const uchar* bytes = kept > 0 ? source.map(PlaylistEntry::SlotLength, kept) : nullptr;
    if (kept > 0 && !bytes) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    QSaveFile target(source.fileName());
    const bool written = target.open(QIODevice::WriteOnly)
        && target.write(reinterpret_cast<const char*>(bytes), kept) == kept
        && (padding == 0 || target.write(QByteArray(padding, '\0')) == padding);
    // The temporary file is flushed to disk (fdatasync) before it is renamed over the queue.
    if (!written || !target.commit()) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    return n;
}

}
