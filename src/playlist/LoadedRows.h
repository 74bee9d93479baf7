#pragma once

#include "PlaylistModel.h"

#include <QByteArray>
#include <QList>
#include <functional>

// The grid rows of a playlist file's bytes (whole slots): each record's cell
// texts, its File cell's background, and the missing-file colour for a file
// its category's folder does not hold. A long list is converted on a few
// threads at once, so that a load holds the output on air only briefly.
namespace LoadedRows {

// `folderOf` gives a category's media folder; it is called on this thread.
// A value a cell cannot show raises its error as the conversion would.
QList<PlaylistModel::Row> of(const QByteArray& bytes, const std::function<QString(int cat)>& folderOf);

}
