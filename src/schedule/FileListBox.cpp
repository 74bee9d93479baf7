#include "FileListBox.h"

#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>

FileListBox::FileListBox(const QString& objectName, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(objectName);
}

void FileListBox::setFolder(const QString& folder)
{
    clear();
    m_folder = folder;
    WinPath::requireDrive(folder, Err::DeviceUnavailable);
    if (!WinPath::folderExists(folder)) raiseError(Err::PathNotFound);
    refresh();
}

void FileListBox::refresh()
{
    clear();
    if (m_folder.isEmpty()) return;
    const QDir dir(WinPath::toLocal(m_folder));
    addItems(
        dir.entryList(m_pattern.split(u';', Qt::SkipEmptyParts), QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FileListBox::fileName() const { return currentItem() ? currentItem()->text() : QString(); }

bool FileListBox::select(const QString& name)
{
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchFixedString);
    if (found.isEmpty()) return false;
    setCurrentItem(found.first());
    return true;
}
