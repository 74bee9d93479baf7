#include "ProfileText.h"

#include "TextFile.h"
#include "VbValue.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

struct Mark {
    ProfileText::Encoding encoding;
    QStringConverter::Encoding converter;
    QByteArrayView bytes;
};

// UTF-8's mark first: no other mark starts as it does.
const std::array<Mark, 3> marks { {
    { ProfileText::Encoding::Utf8, QStringConverter::Utf8, "\xEF\xBB\xBF" },
    { ProfileText::Encoding::Utf16LE, QStringConverter::Utf16LE, "\xFF\xFE" },
    { ProfileText::Encoding::Utf16BE, QStringConverter::Utf16BE, "\xFE\xFF" },
} };

}

ProfileText ProfileText::decode(QByteArrayView bytes)
{
    ProfileText text;
    for (const Mark& mark : marks) {
        if (!bytes.startsWith(mark.bytes)) continue;
        text.encoding = mark.encoding;
        QStringDecoder decoder(mark.converter);
        text.lines = TextFile::splitLines(decoder(bytes.sliced(mark.bytes.size())));
        return text;
    }
    text.lines = TextFile::splitLines(Vb::fromCp1252(bytes));
    return text;
}

QByteArray ProfileText::encode() const
{
    const QString joined = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    for (const Mark& mark : marks) {
        if (mark.encoding != encoding) continue;
        QStringEncoder encoder(mark.converter);
        return mark.bytes.toByteArray() + QByteArray(encoder(joined));
    }
    return Vb::toCp1252(joined);
}
