#pragma once

#include <QChar>
#include <QStringList>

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

QString toLocal(const QString& path);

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

// Existence tests as the program makes them; an unmapped drive raises error 52.
bool fileExists(const QString& path);
bool folderExists(const QString& path);

}
