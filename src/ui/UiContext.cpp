/*
 * Holds two replaceable callbacks and calls them anew at each read, so nothing is cached here; an
 * empty one falls back to the fixed default.
 */
#include "UiContext.h"

namespace UiContext {

namespace {
Source& dataFolderSource()
{
    static Source source;
    return source;
}

Source& editionNameSource()
{
    static Source source;
    return source;
}
}

void setDataFolderSource(Source source) { dataFolderSource() = std::move(source); }
void setEditionNameSource(Source source) { editionNameSource() = std::move(source); }

QString dataFolder() { return dataFolderSource() ? dataFolderSource()() : QStringLiteral("C:\\"); }
QString editionDisplayName()
{
    return editionNameSource() ? editionNameSource()() : QStringLiteral("Pellior");
}

}
