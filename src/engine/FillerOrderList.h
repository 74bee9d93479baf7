#pragma once

#include <QStringList>
#include <functional>

// Where the output's filler order is shown: the random filler list window
// registers its viewer at start-up; each shuffle hands it the filler folder
// and the file names in playing order.
namespace FillerOrderList {

using Viewer = std::function<void(const QString& folder, const QStringList& names)>;

void setViewer(Viewer viewer);
void show(const QString& folder, const QStringList& names);

}
