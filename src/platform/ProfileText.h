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

    static ProfileText decode(QByteArrayView bytes);
    // The mark of the encoding, then every line ended by CR LF.
    QByteArray encode() const;
};
