#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Lines of appended files that wait for room on their drive, kept in side
// files in the diagnostic log's folder (as a rule on another drive than the
// data) so that they outlive the program: a stop, a crash or a power cut
// while the data drive is full. The next start writes them first. One side
// file per file, owner only: the file's Windows path on the first line, then
// the lines as they are to be appended.
namespace UnwrittenLines {

struct Kept {
    QString sideFile;
    QString path; // the Windows path of the file the lines belong to
    QString local; // where that file is
    QByteArray lines;
};

// The side file for the file `key` (its local path, lower case).
QString sideFileOf(const QString& key);
// Begins `sideFile` afresh for the file at `path` with `lines`, in place of
// anything at its name; the error's text, empty when kept.
QString replace(const QString& sideFile, const QString& path, QByteArrayView lines);
// Adds `lines` to what `sideFile`, begun by replace(), keeps; the error's
// text, empty when kept. A side file gone since is not made again here.
QString add(const QString& sideFile, QByteArrayView lines);
void forget(const QString& sideFile);
// What the side files hold: of each, the whole lines that read as the
// program writes them. One that does not read as a side file is set aside,
// and so are the bytes of one that do not read as such lines; the log names
// them with a count.
QList<Kept> all();

}
