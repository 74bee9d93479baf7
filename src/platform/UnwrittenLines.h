#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <utility>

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
    QByteArray lines;
};

// The folder of the side files, of these lines and of other unwritten writes.
QString folder();
// The side file in that folder named for `key` with `suffix` (".lines", ...).
QString sideFileNamed(const QString& key, QStringView suffix);
// The side files of the folder with `suffix`, by name, and what each holds
// (nothing when it is too large for a side file or cannot be read).
QList<std::pair<QString, QByteArray>> readSideFiles(QStringView suffix);
// The side file for the file `key` (its local path, lower case).
QString sideFileOf(const QString& key);
// Adds `lines` to what `sideFile` keeps for the file at `path`; the error's text, empty when kept.
QString add(const QString& sideFile, const QString& path, QByteArrayView lines);
// Keeps `lines` in place of what `sideFile` kept; the error's text, empty when kept.
QString replace(const QString& sideFile, const QString& path, QByteArrayView lines);
void forget(const QString& sideFile);
// What the side files hold. One that does not read as a side file is named in
// the log and left where it is.
QList<Kept> all();

}
