#include "FontList.h"

#include "SharedFields.h"

#include <QFontDatabase>

namespace SharedHelpers {

void LoadFontList()
{
    FontNames = QFontDatabase::families();
    FontCount = FontNames.size();
    // One slot more than there are fonts, left empty, as the font boxes expect.
    FontNames.append(QString());
}

}
