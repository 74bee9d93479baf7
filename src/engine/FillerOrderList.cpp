#include "FillerOrderList.h"

#include "platform/ErrorTrap.h"

namespace {
FillerOrderList::Viewer& viewer()
{
    static FillerOrderList::Viewer v;
    return v;
}
}

void FillerOrderList::setViewer(Viewer v) { viewer() = std::move(v); }

void FillerOrderList::show(const QString& folder, const QStringList& names)
{
    if (!viewer()) return;
    ErrorTrap::ignore(QStringLiteral("FLLIST"), [&] { viewer()(folder, names); });
}
