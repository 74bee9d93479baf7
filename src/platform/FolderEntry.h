#pragma once

#include <QString>
#include <optional>

// A playlist entry names its media file inside the entry's folder: a bare
// name, or "<subfolder>\<name>" as the movie wizard writes it, matched
// without regard to case as every path is. A name that would lead anywhere
// else (a "..", a drive, a root, a link that points out of the folder) names
// no file of the folder. Playout, the missing-media report, the instruction
// editor and the movie wizard all decide by this.
namespace FolderEntry {

// The Windows path of `name` inside `folder` (both trimmed), or nothing when
// the name leads out of it or there is no folder. Whether the file exists is
// the caller's question.
std::optional<QString> pathIn(const QString& folder, const QString& name);

}
