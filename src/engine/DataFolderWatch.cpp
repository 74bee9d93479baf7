#include "DataFolderWatch.h"

#include "platform/WinPath.h"

#include <QFileInfo>

DataFolderWatch::DataFolderWatch(QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DataFolderWatch::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DataFolderWatch::changed);
}

void DataFolderWatch::watch(const QString& dataFolder, const QStringList& files)
{
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_dataFolder = dataFolder;
    m_files.clear();
    for (const QString& file : files)
        m_files << WinPath::toLocal(file);
    m_changed = true;
    const QString folder = WinPath::toLocal(dataFolder);
    if (QFileInfo(folder).isDir()) m_watcher.addPath(folder);
    changed();
}

bool DataFolderWatch::takeChange()
{
    // Without a watch on the folder nothing would tell of a change.
    return std::exchange(m_changed, false) || m_watcher.directories().isEmpty();
}

// A file replaced by a rename is another file: it is watched again.
void DataFolderWatch::changed()
{
    m_changed = true;
    const QStringList watched = m_watcher.files();
    for (const QString& file : m_files)
        if (!watched.contains(file) && QFileInfo::exists(file)) m_watcher.addPath(file);
}
