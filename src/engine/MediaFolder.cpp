#include "MediaFolder.h"

#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>

QStringList listFolder(const QString& folder, const QString& pattern)
{
    const QDir dir(WinPath::toLocal(folder));
    if (folder.isEmpty() || !dir.exists()) raiseError(Err::PathNotFound, QStringLiteral("Path not found"));
    return dir.entryList(pattern.split(u';', Qt::SkipEmptyParts), QDir::Files, QDir::Name | QDir::IgnoreCase);
}
