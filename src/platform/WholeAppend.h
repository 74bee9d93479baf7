#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/types.h>

// Adds bytes at the end of a local file, creating it when absent, whole or
// not at all: a write cut short (a full drive) is taken back, so that the
// file never ends in part of what was asked for and the same bytes can be
// asked for again. Only a plain file of the program's own user takes them:
// a link, a FIFO, a device or a folder at the name is refused and named
// once in the log.
struct WholeAppend {
    bool written = false;
    bool noSpace = false; // the failure was for want of room on the drive
    bool planted = false; // no plain file of the program's own stands at the name
    int errorNumber = 0; // the failure's errno
    qint64 sizeBefore = 0; // the file's size without these bytes
    QString error;

    static WholeAppend to(const QString& localPath, QByteArrayView bytes, mode_t mode = 0666);
    // The same for a log of the program's own: a link planted at its name is
    // set aside by a rename ("<name>.damaged") and the bytes begin a file of
    // the program's own there, so that a link never silences the log.
    static WholeAppend toOwnLog(const QString& localPath, QByteArrayView bytes);
    // The same to a file that exists.
    static WholeAppend toExisting(const QString& localPath, QByteArrayView bytes);

private:
    static WholeAppend opened(const QString& localPath, QByteArrayView bytes, int flags, mode_t mode);
};
