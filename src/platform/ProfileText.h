#pragma once

#include <QByteArrayView>
#include <QStringList>

// The lines of a settings file in the encoding its editor saved it in:
// Windows-1252, as the program writes a new file, or UTF-8 or UTF-16 (either
// byte order) when the file starts with their byte-order mark. A rewrite
// keeps the file's encoding, as Windows keeps a Unicode settings file
// Unicode, so that the operator's editor opens it as it saved it.
struct ProfileText {
    enum class Encoding { Cp1252, Utf8, Utf16LE, Utf16BE };

    Encoding encoding = Encoding::Cp1252;
    QStringList lines;

    // The encoding the mark at the start of `bytes` names (Windows-1252 without one).
    static Encoding encodingOf(QByteArrayView bytes);
    static ProfileText decode(QByteArrayView bytes);
    // A part of a file in `encoding` that begins past the file's mark.
    static ProfileText decodePart(QByteArrayView bytes, Encoding encoding);
    // The mark of the encoding, then every line ended by CR LF.
    QByteArray encode() const;
    // The same without the mark, for a part of a file past its start.
    QByteArray encodePart() const;

    // How many of `bytes` (a file, or a part of one that begins at a character,
    // in `encoding`) are whole lines: up to and with the last line feed.
    static qsizetype wholeLinesLength(QByteArrayView bytes, Encoding encoding);
};
