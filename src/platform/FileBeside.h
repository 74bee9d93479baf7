#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <sys/types.h>

class QLoggingCategory;

// The new content of a local file, written to a temporary file in the same
// folder and renamed over the file only once every write and the flush to
// disk are known to have worked: on any failure, a full disk among them, the
// old file stays byte for byte as it was and the temporary file goes.
// Written straight to the file, unbuffered, so that no write fails unseen.
// The file is the program's own: it keeps the old file's permissions only
// where that was a plain file of the program's user (never a link's
// target's), masked to read and write and the umask; otherwise it is made
// 0644, or 0600 for a file that holds a secret. The temporary file carries a
// name of the program's own and a lock while it lives, so that one a kill
// left behind is told from one being written and swept away: each folder at
// its first write of a run, or at start (sweepLeftovers).
class FileBeside {
public:
    explicit FileBeside(const QString& localPath);
    ~FileBeside(); // removes the temporary file unless it was renamed
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // Readable and writable by the file's owner alone (a file that holds a secret).
    void setOwnerOnly();
    bool write(QByteArrayView bytes);
    // Flushes the content to disk and closes the temporary file.
    bool finish();
    // Renames it over the file (after finish).
    bool renameOver();

    // Writes `bytes` whole and renames; the error's text, empty on success.
    static QString replace(const QString& localPath, QByteArrayView bytes);
    // The same for a file readable and writable by its owner alone.
    static QString replaceOwnerOnly(const QString& localPath, QByteArrayView bytes);
    // The same for the program's file statements: a failure is logged in
    // `category` and raises error 75.
    static void replaceOrRaise(const QString& localPath, QByteArrayView bytes, const QLoggingCategory& category);

    // Removes the temporary files that no writer holds any more (a kill
    // during a write left them) from the local folder; how many went.
    static int sweepLeftovers(const QString& localFolder);
    // The same in the folder and each folder in it (at start, for the data folder).
    static int sweepLeftoversBelow(const QString& localFolder);
    // Whether `name` is such a temporary file's name.
    static bool isTemporaryName(QStringView name);
    // The mode a file replacing what stands at `localPath` gets.
    static mode_t modeFor(const QString& localPath, bool ownerOnly = false);

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The failure was for want of space on the drive.
    bool noSpace() const { return m_noSpace; }
    // The drive refused the write (no room, read-only, no permission, an I/O
    // error): the same content may be asked for again once it takes writes.
    bool refused() const { return m_refused; }
    static bool refusal(int error);

private:
    bool fail(const char* step);

    QString m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_lockFd = -1; // holds the temporary file's lock until it is renamed or gone
    bool m_ownerOnly = false;
    bool m_renamed = false;
    bool m_noSpace = false;
    bool m_refused = false;
    QString m_error;
};
