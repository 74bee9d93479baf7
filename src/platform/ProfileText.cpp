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

const Mark* markOf(ProfileText::Encoding encoding)
{
    for (const Mark& mark : marks)
        if (mark.encoding == encoding) return &mark;
    return nullptr;
}

}

ProfileText::Encoding ProfileText::encodingOf(QByteArrayView bytes)
{
    for (const Mark& mark : marks)
        if (bytes.startsWith(mark.bytes)) return mark.encoding;
    return Encoding::Cp1252;
}

ProfileText ProfileText::decode(QByteArrayView bytes)
{
    const Encoding encoding = encodingOf(bytes);
    const Mark* mark = markOf(encoding);
    return decodePart(mark ? bytes.sliced(mark->bytes.size()) : bytes, encoding);
}

ProfileText ProfileText::decodePart(QByteArrayView bytes, Encoding encoding)
{
    ProfileText text;
    text.encoding = encoding;
    if (const Mark* mark = markOf(encoding)) {
        QStringDecoder decoder(mark->converter);
        text.lines = TextFile::splitLines(decoder(bytes));
    } else {
        text.lines = TextFile::splitLines(Vb::fromCp1252(bytes));
    }
    return text;
}

QByteArray ProfileText::encode() const
{
    const Mark* mark = markOf(encoding);
    return mark ? mark->bytes.toByteArray() + encodePart() : encodePart();
}

QByteArray ProfileText::encodePart() const
{
    const QString joined = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (const Mark* mark = markOf(encoding)) {
        QStringEncoder encoder(mark->converter);
        return encoder(joined);
    }
    return Vb::toCp1252(joined);
}

qsizetype ProfileText::wholeLinesLength(QByteArrayView bytes, Encoding encoding)
{
    if (encoding != Encoding::Utf16LE && encoding != Encoding::Utf16BE) return bytes.lastIndexOf('\n') + 1;
    // A line feed of UTF-16 is a whole unit of two bytes.
    const qsizetype feedByte = encoding == Encoding::Utf16LE ? 0 : 1;
    for (qsizetype unit = (bytes.size() & ~qsizetype(1)) - 2; unit >= 0; unit -= 2)
        if (bytes[unit + feedByte] == '\n' && bytes[unit + 1 - feedByte] == '\0') return unit + 2;
    return 0;
}
