#include "FileListing.h"

#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QListWidget>

QStringList filesIn(const QString& folder, const QString& pattern)
{
    try {
        if (folder.isEmpty() || !WinPath::folderExists(folder)) return {};
        return QDir(WinPath::toLocal(folder))
            .entryList(pattern.split(u';', Qt::SkipEmptyParts), QDir::Files, QDir::Name | QDir::IgnoreCase);
    } catch (const RuntimeError&) {
        return {};
    }
}

void fillFileList(QListWidget* list, const QString& folder, const QString& pattern)
{
    list->clear();
    list->addItems(filesIn(folder, pattern));
}
