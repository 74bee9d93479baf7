/*
 * Resolves a path in at most two tries: when the first result does not hold on disk, WinPath looks
 * again before a missing folder or file raises its error.
 */
#include "FileLocation.h"

#include "RuntimeError.h"
#include "WinPath.h"

#include <QFileInfo>

QString FileLocation::forWrite(const QString& path)
{
    WinPath::requireDrive(path, Err::PathNotFound);
    WinPath::Located where = WinPath::locate(path);
    // The folder as it is now, whatever was found of it before.
    if (!where.folderFound || !QFileInfo(QFileInfo(where.local).absolutePath()).isDir()) {
        WinPath::lookAgain(path);
        where = WinPath::locate(path);
        if (!where.folderFound) raiseError(Err::PathNotFound);
    }
    return where.local;
}

QString FileLocation::forRead(const QString& path)
{
    const QString local = forWrite(path);
    if (QFileInfo(local).isFile()) return local;
    // forWrite accepts a missing file as long as its folder is found, so the file needs a second
    // look of its own.
    WinPath::lookAgain(path);
    const QString again = forWrite(path);
    if (!QFileInfo(again).isFile()) raiseError(Err::FileNotFound);
    return again;
}
