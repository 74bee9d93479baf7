#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The folder of the side files that keep what a full drive refused (lines
// to append, content of files rewritten whole), in the diagnostic log's
// folder, owner only. What is found there at start is not taken on trust:
// the folder and its files are opened without following links, and a side
// file names only a file of a mapped drive, filed under the hash of that name.
namespace UnwrittenFolder {

QString path();
// Makes the folder when missing; the error's text, empty when it is a folder
// of the program's own (not a link or a file planted at its name).
QString make();
// The side file in the folder named for `key` with `suffix` (".lines", ...).
QString sideFileNamed(const QString& key, QStringView suffix);

struct SideFile {
    QString name;
    QByteArray bytes;
    QString fault; // why it does not read (a link, not a plain file, too large), empty when it does
};
// The side files of the folder with `suffix`, by name, and what each holds.
QList<SideFile> read(QStringView suffix);

// The local path of a file of a mapped drive named by its Windows path;
// nothing, and the reason in `why`, for any other path.
std::optional<QString> onMappedDrive(const QString& path, QString& why);
// The local path of the file that `sideFile` names as `path`; nothing, and
// the reason in `why`, unless it is a file of a mapped drive whose side file
// is filed under the hash of its name.
std::optional<QString> targetOf(const QString& sideFile, const QString& path, QStringView suffix, QString& why);

// Moves a side file that does not read out of the readers' way, as
// "<side file>.damaged" (then ".damaged2", ...); the new name, empty when it stays.
QString setAside(const QString& sideFile);

// Removes the temporary files of side-file writes that a kill or a power cut
// cut short (never renamed over their side file); how many went.
int removeCutWrites();

}
