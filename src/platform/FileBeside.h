#pragma once

#include <QByteArrayView>
#include <QString>

class QLoggingCategory;

// The new content of a local file, written to a temporary file in the same
// folder and renamed over the file only once every write and the flush to
// disk are known to have worked: on any failure, a full disk among them, the
// old file stays byte for byte as it was and the temporary file goes.
// Written straight to the file, unbuffered, so that no write fails unseen.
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
    bool m_renamed = false;
    bool m_noSpace = false;
    bool m_refused = false;
    QString m_error;
};
