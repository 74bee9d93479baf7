#include "BitmapFile.h"

#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QImage>

void BitmapFile::replace(const QString& localPath, const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")) raiseError(Err::PathFileAccess);
    // A full drive leaves the old file as it was.
    FileBeside::replaceOrRaise(localPath, bytes, logUi());
}
