#include "BoundedRead.h"

#include "PlainFile.h"
#include "RuntimeError.h"

#include <QFile>

QByteArray BoundedRead::readAll(QFile& file, const QString& name, qint64 limit)
{
    // The size is checked before anything is read, and the read stops past the
    // limit should the file grow meanwhile.
    QByteArray bytes = file.size() > limit ? QByteArray() : file.read(limit + 1);
    if (file.size() > limit || bytes.size() > limit)
        raiseError(Err::OutOfMemory,
            QStringLiteral("The file %1 is too large to read: more than %2 MB").arg(name).arg(limit >> 20));
    return bytes;
}

QByteArray BoundedRead::readFile(const QString& localPath, const QString& name, qint64 limit)
{
    QFile file(localPath);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    return readAll(file, name, limit);
}
