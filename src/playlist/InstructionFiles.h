#pragma once

#include <QStringList>

// Where a playlist entry's instruction file lies: beside the media file of a
// category or extra folder entry ("<folder>\<File>.ini", in the entry's
// subfolder for "<subfolder>\<name>"), one shared file in the data folder
// for LIVE and for BLANK entries, none for the others.
namespace InstructionFiles {

// Empty when the entry has no instruction file (COMING UP and FILLER rows,
// a file name that leads out of its folder, or a folder that is not set).
// `extraFolders` element k - 1 is the path of extra folder k.
QString pathFor(int cat, const QString& file, const QStringList& extraFolders);

}
