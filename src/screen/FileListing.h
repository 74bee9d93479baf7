#pragma once

#include <QStringList>

class QListWidget;

// The files of a folder (a Windows path) that match a ";"-separated pattern
// ("*.jpg;*.bmp"), by name without regard to case, as a file list shows
// them; a missing folder or unmapped drive lists nothing.
QStringList filesIn(const QString& folder, const QString& pattern);

// Fills `list` with filesIn(folder, pattern).
void fillFileList(QListWidget* list, const QString& folder, const QString& pattern);
