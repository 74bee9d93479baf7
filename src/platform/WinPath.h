#pragma once

#include <QChar>
#include <QStringList>
#include <optional>

// Windows paths, as the program's files and settings hold them, mapped to
// local folders: drive X is the folder <drives root>/X, the root taken from
// PELLIOR_DRIVES (default ~/.local/share/pellior/drives). Both "\" and "/"
// separate, and each component that exists is matched without regard to
// case. A local absolute path (the program folder, say) joined with "\"
// parts maps the same way.
namespace WinPath {

QString drivesRoot();

// The program folder: PELLIOR_PROGRAM_DIR, or the executable's folder.
QString programFolder();

// A path is resolved once: while the folder it lives in stays as it was
// (looked at once a second at most), the next call answers from memory. A
// caller whose file operation on the path failed calls lookAgain(), so that
// the next call resolves it afresh.
QString toLocal(const QString& path);

struct Located {
    QString local;
    bool folderFound; // the folder of its last component existed at the last look
};
Located locate(const QString& path);

void lookAgain(const QString& path);

// The Windows form of a local path below the drives root ("C:\Pellior3\ads");
// any other local path comes back as it is.
QString toWindows(const QString& localPath);

bool driveMapped(QChar letter);
// Mapped drive letters, upper case, in order.
QStringList mappedDrives();

// The drive letter of a Windows path, or a null QChar for a local path.
QChar driveOf(const QString& path);

// Raises `errorNumber` when `path` names a drive that is not mapped.
void requireDrive(const QString& path, int errorNumber);

// Existence tests as the program makes them, a denial looked at afresh; an
// unmapped drive raises error 52.
bool fileExists(const QString& path);
bool folderExists(const QString& path);

}
