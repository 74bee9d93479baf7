#pragma once

#include <QObject>
#include <QPointer>

class ProgrammeGuide;
class QAbstractItemModel;
class QFileSystemWatcher;
class QTimer;

// The guide beside the day schedule, <DataFolder>\playlists\guide.xml,
// written whole through the file writer a moment after the queue or today's
// day file changes (the operator's grid, the queue file, the day file), and
// only when its content changed.
class GuideFile : public QObject {
    Q_OBJECT

public:
    static constexpr int SettleMs = 300;

    explicit GuideFile(ProgrammeGuide& guide, QObject* parent = nullptr);

    static QString path();
    // Something the guide is made of may have changed: it is written once things settle.
    void changed();
    // Follows the operator's grid from now on, if it is up and not followed yet.
    void follow(QAbstractItemModel* grid);
    void write();

private:
    void watchFiles();

    ProgrammeGuide& m_guide;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    QPointer<QAbstractItemModel> m_grid;
};
