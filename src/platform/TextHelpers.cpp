/*
 * Swaps unwanted characters for spaces one for one, so the caller's text keeps its length. The
 * length check comes before the first change, so an overlong text is left as it was.
 */
#include "TextHelpers.h"

#include "RuntimeError.h"
#include "VbValue.h"

#include <limits>

namespace {

// The buffers are counted in 16-bit lengths.
void requireShortText(const QString& text)
{
    if (text.size() > std::numeric_limits<qint16>::max()) raiseError(Err::Overflow);
}

}

namespace SharedHelpers {

QString CleanApiString(QString& text)
{
    requireShortText(text);
    text.replace(QChar(0), u' ');
    return Vb::Trim(text);
}

QString CleanLineString(QString& text)
{
    requireShortText(text);
    for (QChar& c : text)
        if (c.unicode() == 0 || c.unicode() == 10 || c.unicode() == 13) c = u' ';
    return Vb::Trim(text);
}

}
