#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

// Whether anything in the data folder changed since it was last asked: a file
// made, removed or renamed there (the program's own rewrites rename theirs
// into place), or one of the watched files written in place. Asked every
// second, it looks nothing up: the folder and its files are resolved when
// they are named, and the system tells of every change.
class DataFolderWatch : public QObject {
public:
    explicit DataFolderWatch(QObject* parent = nullptr);

    // Watches `dataFolder` (a Windows path) and `files` in it (Windows paths) from now on.
    void watch(const QString& dataFolder, const QStringList& files);
    const QString& dataFolder() const { return m_dataFolder; }
    // Something changed since the last call, the watch started, or nothing can be watched.
    bool takeChange();

private:
    void changed();

    QFileSystemWatcher m_watcher;
    QString m_dataFolder;
    QStringList m_files; // local
    bool m_changed = true;
};
