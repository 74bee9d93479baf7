/*
 * Converts between lists of lines and Windows-1252 bytes, and leaves the disk work to helpers.
 * Reads take in the whole file before any parsing; rewrite encodes all lines first and then
 * replaces the file in one go, while appendLine adds to what is there.
 */
#include "TextFile.h"

#include "BoundedRead.h"
#include "FileBeside.h"
#include "FileLocation.h"
#include "Log.h"
#include "RuntimeError.h"
#include "VbValue.h"
#include "WholeAppend.h"

namespace {

QByteArray readAll(const QString& path)
{
    return BoundedRead::readFile(FileLocation::forRead(path), path, BoundedRead::TextListLimit);
}

QByteArray withLineEnd(const QString& line) { return Vb::toCp1252(line) + "\r\n"; }

}

QByteArray TextFile::encode(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += withLineEnd(line);
    return bytes;
}

QStringList TextFile::readLines(const QString& path) { return splitLines(Vb::fromCp1252(readAll(path))); }

QStringList TextFile::splitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // A final LF leaves an empty last piece: "a\r\nb\r\n" splits into "a\r", "b\r" and "", and
    // becomes "a", "b". An empty text gives no lines.
    if (lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

QString TextFile::readFirstItem(const QString& path) { return firstItemOf(readAll(path)); }

QString TextFile::firstItemOf(const QByteArray& bytes)
{
    const QString text = Vb::fromCp1252(bytes);
    if (text.trimmed().isEmpty()) raiseError(Err::InputPastEnd);
    const QString first = text.trimmed();
    qsizetype end = first.size();
    // The earliest stop wins: " 12 , 5\r\n" is trimmed to "12 , 5", cut at the comma to "12 " and
    // returned as "12". A leading comma gives an empty item.
    for (const QChar stop : { u',', u'\r', u'\n' }) {
        const qsizetype at = first.indexOf(stop);
        if (at >= 0 && at < end) end = at;
    }
    return first.left(end).trimmed();
}

void TextFile::rewrite(const QString& path, const QStringList& lines)
{
    // A full drive leaves the old file as it was.
    FileBeside::replaceOrRaise(FileLocation::forWrite(path), encode(lines), logPlatform());
}

void TextFile::appendLine(const QString& path, const QString& line)
{
    if (!WholeAppend::to(FileLocation::forWrite(path), withLineEnd(line)).written)
        raiseError(Err::PathFileAccess);
}
