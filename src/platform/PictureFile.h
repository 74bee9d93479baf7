#pragma once

#include <QImage>
#include <QString>

class QLoggingCategory;

// Picture files read by their content, whatever their name, in the formats
// pictures come to a channel in (BMP, GIF, JPEG, PNG, TIFF, ICO and TGA), and
// weighed by their header before a pixel is decoded: a few bytes may claim
// more pixels than they can hold, or a colour map the file does not have,
// which some readers then read a byte at a time past the end of the file.
// A picture is read whole into memory, up to BoundedRead::PictureLimit, and
// decoded from there.
namespace PictureFile {

// The picture at the local path `local`; a null image for a missing file.
// A file larger than a picture may be, in another format, or whose header
// claims no pixels, more pixels than its bytes can hold or than a picture may
// take, or parts before its pixels that its bytes do not hold, is refused
// unread; it and any other file that is there and no picture are logged once,
// named `name` (the path as the program names it).
QImage read(const QString& local, const QString& name, const QLoggingCategory& category);

// The format the picture `bytes` is read in: `hint` (a file's suffix, say)
// when that format's reader takes them, else the format of their content;
// empty when no reader takes them. Read them with this format alone.
QByteArray formatOf(const QByteArray& bytes, const QByteArray& hint);

// Why the picture `bytes`, in `format` (formatOf) and whose header claims
// `claimed` pixels, is refused unread; empty when it may be read.
QString refusal(const QByteArray& format, const QByteArray& bytes, const QSize& claimed);

}
