#pragma once

#include "PlaylistModel.h"
#include "StoredRecords.h"

#include <QList>
#include <QString>
#include <functional>
#include <future>

class QIODevice;
class QObject;

// A playlist file as grid rows: rows that read their records, and rows that
// own their texts because a save would not give their record back.
struct PlaylistRows {
    qint64 fileSize = 0; // the bytes read
    StoredRecords records; // every record, whatever its row
    QList<PlaylistModel::Row> rows;
    // The rows that own their texts: their File looks are still to be worked out.
    QList<int> ownRows;
    // The rows of damaged records (see PlaylistGrid::isDamaged): shown as
    // such, they read their records and save them as they are.
    QList<int> damagedRows;
};

// The rows of the playlist file `path` read from `file` (open for reading),
// a few slots at a time: a long list leaves no buffer of its file's size
// behind. `path` is named in the log when the file ends in a partial slot.
// Touches no window: any thread.
PlaylistRows readRows(QIODevice& file, const QString& path);
// The rows of the playlist file `path` as PlaylistFile::readBytes would read
// it (a pending write's bytes, or the local file; error 76 when that cannot
// be opened).
PlaylistRows readRows(const QString& path);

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
