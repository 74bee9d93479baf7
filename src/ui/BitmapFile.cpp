#include "BitmapFile.h"

#include "platform/RuntimeError.h"

#include <QImage>
#include <QSaveFile>

void BitmapFile::replace(const QString& localPath, const QImage& picture)
{
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit())
        raiseError(Err::PathFileAccess);
}
