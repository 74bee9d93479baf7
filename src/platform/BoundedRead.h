#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Whole-file reads of the program's own kinds of file, refused beyond a size
// no real file of the kind comes near, so that a damaged or foreign file
// cannot take the memory and the time of the program on air.
namespace BoundedRead {

constexpr qint64 SettingsLimit = qint64(1) << 20; // settings (.ini) files
constexpr qint64 TextListLimit = qint64(16) << 20; // lists and logs read as lines
constexpr qint64 RichTextLimit = qint64(32) << 20; // rich text (.mt, .rtf), pictures in hex
constexpr qint64 PictureLimit = qint64(64) << 20; // logos, banners, stills and their frames

// The open file's bytes; raises error 7 (out of memory) with a text naming
// `name` when the file is larger than `limit`.
QByteArray readAll(QFile& file, const QString& name, qint64 limit);

// The same of the plain file at `localPath` (PlainFile): error 75 (path/file
// access error) when it does not open.
QByteArray readFile(const QString& localPath, const QString& name, qint64 limit);
}
