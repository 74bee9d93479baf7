#include "FileLocation.h"

#include "RuntimeError.h"
#include "WinPath.h"

#include <QFileInfo>

QString FileLocation::forWrite(const QString& path)
{
    WinPath::requireDrive(path, Err::PathNotFound);
    const QString local = WinPath::toLocal(path);
    if (!QFileInfo(QFileInfo(local).absolutePath()).isDir()) raiseError(Err::PathNotFound);
    return local;
}

QString FileLocation::forRead(const QString& path)
{
    const QString local = forWrite(path);
    if (!QFileInfo(local).isFile()) raiseError(Err::FileNotFound);
    return local;
}
