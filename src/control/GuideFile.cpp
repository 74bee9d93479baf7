#include "GuideFile.h"

#include "ControlLog.h"
#include "ProgrammeGuide.h"
#include "core/AppGlobals.h"
#include "engine/QueueFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/WinPath.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>

GuideFile::GuideFile(ProgrammeGuide& guide, QObject* parent)
    : QObject(parent)
    , m_guide(guide)
    , m_watcher(new QFileSystemWatcher(this))
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMs);
    ErrorTrap::connect(m_settle, &QTimer::timeout, this, QStringLiteral("Error in the guide file CAPG"), [this] { write(); });
    // A file replaced by a rename leaves the watch: it is watched again each time.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
}

QString GuideFile::path() { return App.DataFolder + QStringLiteral("\\playlists\\guide.xml"); }

void GuideFile::changed() { m_settle->start(); }

void GuideFile::follow(QAbstractItemModel* grid)
{
    if (!grid || m_grid == grid) return;
    m_grid = grid;
    connect(grid, &QAbstractItemModel::modelReset, this, &GuideFile::changed);
    connect(grid, &QAbstractItemModel::layoutChanged, this, &GuideFile::changed);
    connect(grid, &QAbstractItemModel::rowsInserted, this, &GuideFile::changed);
    connect(grid, &QAbstractItemModel::rowsRemoved, this, &GuideFile::changed);
    connect(grid, &QAbstractItemModel::dataChanged, this, &GuideFile::changed);
    changed();
}

void GuideFile::watchFiles()
{
    ErrorTrap::ignore(QStringLiteral("CAPG"), [this] {
        const QString queue = WinPath::toLocal(QueueFile::currentPath());
        if (!m_watcher->files().contains(queue) && QFile::exists(queue)) m_watcher->addPath(queue);
        // The day files' folder: today's file changes or comes there.
        const QString days = WinPath::toLocal(App.DataFolder + QStringLiteral("\\playlists"));
        if (!m_watcher->directories().contains(days) && QFile::exists(days)) m_watcher->addPath(days);
    });
}

void GuideFile::write()
{
    watchFiles();
    const QByteArray xml = m_guide.xmltv();
    ErrorTrap::ignore(QStringLiteral("CAPG"), [&] {
        FileWriteQueue::replace(path(), xml, [](const QString& error) {
            qCWarning(logControl).noquote() << "the guide could not be written:" << error;
        });
    });
}
