#pragma once

#include <QStringList>

// The file lists of the live panels: the files of a Windows folder that match
// a ";"-separated pattern ("*.jpg;*.bmp"), by name and without regard to case.
namespace FolderFiles {

// None for a folder or drive that does not exist.
QStringList names(const QString& folder, const QString& pattern);
// Whether `path` names an existing file; false for an empty path or a drive
// that is not mapped.
bool exists(const QString& path);
// folder & "\" & name, without a second backslash at a drive's root.
QString join(const QString& folder, const QString& name);

}
