#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// The new content of files rewritten whole (the queue with its pops, the
// resume point, the status files) that found no room on their drive, kept
// in side files beside the unwritten lines, so that a stop, a crash or a
// power cut while the drive is full does not take it: the next start puts
// it in place. One side file per file, owner only, replaced whole by the
// file's newest content: the file's Windows path on the first line, how the
// file stood on disk when the content was kept on the second (with, for
// content that means something only beside another file, how that file
// stood and its path), then the content. A file that has changed on disk
// since is newer than what was kept.
namespace UnwrittenFiles {

// How a file stands on disk: its size and a hash of its bytes, or its absence.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    QByteArray hash;
    bool operator==(const Stamp&) const = default;

    static Stamp of(const QString& localPath);
    // The stamp of a file that holds `bytes`, without a look at the disk.
    static Stamp ofBytes(QByteArrayView bytes);
};

// The file that kept content goes with (the queue, for its resume point), as it stood.
struct KeptWith {
    QString path;
    Stamp stamp;
    QString local {};
};

struct Kept {
    QString sideFile;
    QString path; // the Windows path of the file the content belongs to
    Stamp stamp; // the file on disk as it stood when the content was kept
    QByteArray content;
    std::optional<KeptWith> with {};
    QString local {}; // where the file is
};

// The side file for the file `key` (its local path, lower case).
QString sideFileOf(const QString& key);
// Keeps `content` for the file at `path`, which stands on disk as `stamp`
// says, in place of what `sideFile` kept; the error's text, empty when kept.
QString keep(const QString& sideFile, const QString& path, const Stamp& stamp, QByteArrayView content,
    const std::optional<KeptWith>& with = std::nullopt);
void forget(const QString& sideFile);
// What the side files hold. One that does not read as such a side file, or
// names a file it may not, is set aside and named in the log.
QList<Kept> all();
// Of each kept content, why it may not go back, empty when it may: its file,
// or the file it goes with, has changed since. Contents kept together go
// back together or not at all.
QStringList whyNotBack(const QList<Kept>& kept);

}
