#include "FontList.h"

#include "SharedFields.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace {

// The families the font matching binds strongly to `family`: the family
// itself and its metric-compatible aliases. Generic fallbacks are bound weakly.
QStringList stronglyBoundFamilies(const QString& family)
{
    QStringList families;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return families;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
        if (value.type == FcTypeString && binding != FcValueBindingWeak)
            families << QString::fromUtf8(reinterpret_cast<const char*>(value.u.s));
    FcPatternDestroy(pattern);
    return families;
}

}

namespace SharedHelpers {

void LoadFontList()
{
    FontNames = QFontDatabase::families();
    FontCount = FontNames.size();
    // One slot more than there are fonts, left empty, as the font boxes expect.
    FontNames.append(QString());
}

bool FontAvailable(const QString& family)
{
    if (family.trimmed().isEmpty()) return false;
    // Listed (the generic families among them), or installed under that name.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family))
        return true;
    // The face the text is really drawn in.
    const QString drawn = QFontInfo(QFont(family)).family();
    return stronglyBoundFamilies(family).contains(drawn, Qt::CaseInsensitive);
}

}
