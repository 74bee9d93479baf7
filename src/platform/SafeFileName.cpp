#include "SafeFileName.h"

#include "RuntimeError.h"

namespace SafeFileName {

bool isBare(const QString& name)
{
    // "." and ".." (and any name of dots alone) are folders, not names in one.
    if (name.trimmed().isEmpty() || name.trimmed().count(u'.') == name.trimmed().size()) return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c == u':') return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

void require(const QString& name)
{
    if (!isBare(name)) raiseError(Err::BadFileName);
}

}
