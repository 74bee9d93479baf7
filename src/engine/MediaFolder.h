#pragma once

#include <QStringList>

// The files of a folder (a Windows path) matching a ";"-separated pattern,
// without regard to case, sorted by name; a missing folder raises error 76
// as a file list does.
QStringList listFolder(const QString& folder, const QString& pattern);
