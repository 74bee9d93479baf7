#include "PlaylistFile.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString localFile(const QString& path)
{
    WinPath::requireDrive(path, Err::PathNotFound);
    const QString local = WinPath::toLocal(path);
    if (!QFileInfo(local).absoluteDir().exists()) raiseError(Err::PathNotFound, "Path not found");
    return local;
}

// Opens for reading, creating an absent file empty.
void openForRead(QFile& file)
{
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) raiseError(Err::PathFileAccess, "Path/File access error");
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess, "Path/File access error");
}

}

namespace PlaylistFile {

int recordCount(qint64 fileLength)
{
    return Vb::toInteger(Vb::roundHalfEven(double(fileLength) / PlaylistEntry::SlotLength));
}

QList<PlaylistEntry> read(const QString& path)
{
    QFile file(localFile(path));
    openForRead(file);
    const int count = recordCount(file.size());
    const QByteArray bytes = file.readAll();
    QList<PlaylistEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append(PlaylistEntry::decode(bytes.mid(qsizetype(i) * PlaylistEntry::SlotLength,
            PlaylistEntry::SlotLength)));
    return entries;
}

bool readFirst(const QString& path, PlaylistEntry& first)
{
    QFile file(localFile(path));
    openForRead(file);
    if (recordCount(file.size()) == 0) return false;
    first = PlaylistEntry::decode(file.read(PlaylistEntry::SlotLength));
    return true;
}

void write(const QString& path, const QList<PlaylistEntry>& entries)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(entries.size()) * PlaylistEntry::SlotLength);
    for (const PlaylistEntry& e : entries)
        bytes.append(e.encode());
    QSaveFile file(localFile(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        raiseError(Err::PathFileAccess, "Path/File access error");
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
