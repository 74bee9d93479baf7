#pragma once

#include <QString>

class QMimeData;

// Folder boxes of the folder editors take a dropped file or folder.
namespace FolderDrop {

// The last dropped name as a Windows path, or empty text when the drop holds no file names.
QString lastDroppedName(const QMimeData* data);

// The folder a dropped name stands for: the name itself when the file system
// says it is a folder, else the part before its last "\".
QString folderOf(const QString& droppedName);

// The text behind the last "\" of a path; empty when the path ends with "\" or has none.
QString ExtractFolderNameFromPath(const QString& path);

}
