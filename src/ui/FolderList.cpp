/*
 * Shows a folder as an indented chain from its drive down, followed by its subfolders, and keeps
 * drive boxes in step with a path. Clicks and outside calls both go through setPath(), which
 * checks the folder, rebuilds the rows and then reports the change.
 */
#include "FolderList.h"

#include "platform/WinPath.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyle>

namespace {
// Row texts are indented and hold one name, so each item carries its full path here.
constexpr int PathRole = Qt::UserRole;

// The Windows form of `path` as the disk spells it, or empty when it is no folder.
QString existingFolder(const QString& path)
{
    const QChar drive = WinPath::driveOf(path);
    if (drive.isNull() || !WinPath::driveMapped(drive)) return {};
    const QFileInfo local(WinPath::toLocal(path));
    if (!local.isDir()) return {};
    return WinPath::toWindows(local.absoluteFilePath());
}
}

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

// Compares the spelling that existingFolder() returns, so a repeated folder succeeds without a
// signal. A folder that no longer exists leaves the list as it was.
bool FolderList::setPath(const QString& path)
{
    const QString folder = existingFolder(path);
    if (folder.isEmpty()) return false;
    if (folder == m_path) return true;
    m_path = folder;
    fill();
    emit pathChanged(m_path);
    return true;
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QStringList parts = m_path.split(u'\\', Qt::SkipEmptyParts);
    QString chain;
    for (int i = 0; i < parts.size(); ++i) {
        // The drive root keeps its backslash, and later parts add one only if needed: C:\, then
        // C:\Docs, then C:\Docs\Old.
        chain = i == 0 ? parts[0] + u'\\' : withTrailingBackslash(chain) + parts[i];
        auto* item = new QListWidgetItem(open, QString(i * 2, u' ') + (i == 0 ? chain : parts[i]), this);
        item->setData(PathRole, chain);
    }
    // The last row is the folder itself only until the subfolders are added, so this comes first.
    setCurrentRow(count() - 1);

    QDir local(WinPath::toLocal(m_path));
    const QStringList subfolders
        = local.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closed, QString(parts.size() * 2, u' ') + name, this);
        item->setData(PathRole, withTrailingBackslash(m_path) + name);
    }
}

// Signals are blocked so that refilling the box does not look like a user's choice of drive.
void fillDriveBox(QComboBox* box, const QString& suffix)
{
    const QSignalBlocker blocker(box);
    box->clear();
    for (const QString& letter : WinPath::mappedDrives())
        box->addItem(letter + suffix);
}

// A drive that is not in the box leaves the selection unchanged.
void showDriveOf(QComboBox* box, const QString& path)
{
    const QSignalBlocker blocker(box);
    const QChar drive = WinPath::driveOf(path);
    for (int i = 0; i < box->count(); ++i)
        if (!drive.isNull() && box->itemText(i).startsWith(drive)) box->setCurrentIndex(i);
}

QString withTrailingBackslash(const QString& path) { return path.endsWith(u'\\') ? path : path + u'\\'; }
