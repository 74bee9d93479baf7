#pragma once

#include <QStringList>

// Text files in Windows-1252 with CR LF line ends. Reads accept LF alone too.
// An unmapped drive or missing folder raises error 76, a missing file on
// read error 53, a failed write error 75, a file of more than 16 MB on read
// error 7 naming the file.
namespace TextFile {

QStringList readLines(const QString& path);

// The lines of a text, split at LF with any CR before it dropped; a final line end starts no line.
QStringList splitLines(const QString& text);

// The first item of the file, as a program reads one value from it: up to
// the first comma or line end, blanks around it dropped. A file that holds
// nothing but blanks and line ends raises error 62 (input past end of file).
QString readFirstItem(const QString& path);
// The same of the bytes of such a file.
QString firstItemOf(const QByteArray& bytes);

// The bytes of `lines` as these files hold them, each with its line end.
QByteArray encode(const QStringList& lines);

// Replaces the file with `lines`, through a temporary file in its folder.
void rewrite(const QString& path, const QStringList& lines);

// Adds one line at the end, creating the file when absent (logs).
void appendLine(const QString& path, const QString& line);

}
