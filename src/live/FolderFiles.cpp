/*
 * Lists, tests and joins Windows paths for the live panels, turning the RuntimeError of an
 * unreachable drive into an empty or false answer.
 */
#include "FolderFiles.h"

#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>

QStringList FolderFiles::names(const QString& folder, const QString& pattern)
{
    try {
        if (folder.isEmpty() || !WinPath::folderExists(folder)) return {};
    } catch (const RuntimeError&) {
        return {}; // a drive that is not mapped
    }
    // "*.jpg;*.bmp" becomes two filters, and a stray ";" adds none.
    return QDir(WinPath::toLocal(folder))
        .entryList(pattern.split(u';', Qt::SkipEmptyParts), QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool FolderFiles::exists(const QString& path)
{
    try {
        return !path.isEmpty() && WinPath::fileExists(path);
    } catch (const RuntimeError&) {
        return false; // a drive that is not mapped
    }
}

QString FolderFiles::join(const QString& folder, const QString& name)
{
    // "D:\" and "a.jpg" give "D:\a.jpg"; "D:\Data" gives "D:\Data\a.jpg".
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}
