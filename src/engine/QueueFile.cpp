#include "QueueFile.h"

#include "core/AppGlobals.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "playlist/PlaylistFile.h"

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

QString currentPath() { return App.DataFolder + QStringLiteral("\\PlayList.Ref"); }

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
    if (storedTime) *storedTime = Vb::fromCp1252(slot.left(30));
    return PlaylistEntry::decode(slot);
}

QList<PlaylistEntry> readAll(const QString& path) { return PlaylistFile::read(path); }

int popTop(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    const int n = PlaylistFile::recordCount(bytes.size());
    if (n == 0) return 0;
    QByteArray rest = bytes.mid(PlaylistEntry::SlotLength);
    // A short last slot is padded so that the count stays what it was less one.
    const qsizetype whole = qsizetype(n - 1) * PlaylistEntry::SlotLength;
    if (rest.size() < whole) rest.append(whole - rest.size(), '\0');
    rest.truncate(whole);
    QSaveFile file(FileLocation::forWrite(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(rest) != rest.size() || !file.commit())
        raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    return n;
}

}
