#pragma once

#include "PlaylistModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <future>

class QObject;

// A playlist file as grid rows: rows that read their records in the file's
// bytes, and rows that own their texts because a save would not give their
// record back.
struct PlaylistRows {
    QByteArray bytes; // the file as read
    QByteArray records; // its whole slots; a last slot cut short reads as padded with zeros
    QList<PlaylistModel::Row> rows;
    // The rows that own their texts: their File looks are still to be worked out.
    QList<int> ownRows;
    // The rows of damaged records (see PlaylistGrid::isDamaged): shown as
    // such, they read their records and save them as they are.
    QList<int> damagedRows;
};

// The rows of `bytes`, read from the playlist file `path` (named in the log
// when the file ends in a partial slot). Touches no window: any thread.
PlaylistRows readRows(QByteArray bytes, const QString& path);

// The current playlist read and turned into rows on a worker thread, so that
// the first reading of a long list, into memory touched for the first time,
// does not hold the UI thread while the output plays. `ready` runs on the
// thread of `receiver` once the rows are there.
class PlaylistReadBehind {
public:
    PlaylistReadBehind(const QString& localPath, const QString& path, QObject* receiver, std::function<void()> ready);
    // Waits for the worker.
    ~PlaylistReadBehind();
    PlaylistReadBehind(const PlaylistReadBehind&) = delete;
    PlaylistReadBehind& operator=(const PlaylistReadBehind&) = delete;

    // The rows, waiting for them while they are still being read; raises
    // what the read raised.
    PlaylistRows take();

private:
    std::future<PlaylistRows> m_rows;
};
