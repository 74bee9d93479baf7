#include "OperatorPanels.h"

#include <QList>

namespace {
QList<OperatorPanels::Builder>& builders()
{
    static QList<OperatorPanels::Builder> list;
    return list;
}
}

void OperatorPanels::add(Builder builder) { builders().append(std::move(builder)); }

void OperatorPanels::clear() { builders().clear(); }

void OperatorPanels::buildAll(frmMovieData& window)
{
    for (const Builder& build : builders())
        build(window);
}
