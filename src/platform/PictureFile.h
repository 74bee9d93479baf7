#pragma once

#include <QImage>
#include <QString>

class QLoggingCategory;

// Picture files read by their content (any format the image plugins read,
// TGA included), weighed by their header before a pixel is decoded: a few
// bytes may claim more pixels than they can hold, which some readers then
// read one at a time past the end of the file.
namespace PictureFile {

// The picture at the local path `local`; a null image for a missing file.
// A file whose header claims more pixels than its bytes can hold, or than a
// picture may take, is refused unread; it and any other file that is there
// and no picture are logged once, named `name` (the path as the program names it).
QImage read(const QString& local, const QString& name, const QLoggingCategory& category);

// Why a picture whose header claims `claimed` pixels in a file of `fileBytes`
// bytes, in `format` with `header` its first bytes, is refused unread; empty
// when it may be read.
QString refusal(const QByteArray& format, const QByteArray& header, qint64 fileBytes, const QSize& claimed);

}
