#pragma once

#include <QSize>
#include <QString>

// The size of a Flash logo, kept beside the logo file as "<file>.set": a
// settings file whose section [General] holds Height and Width in pixels.
// The logo window writes it; the window and the output read it.
namespace LogoSizeSidecar {

// The sidecar of a logo file: "C:\Pellior3\logos2\logo.swf" -> "...\logo.swf.set".
QString pathOf(const QString& logoFile);

// The key ("Height" or "Width") as stored, at most 7 characters with blanks
// trimmed; false, with `text` left as it was, when the key holds nothing.
bool read(const QString& logoFile, const QString& key, QString& text);

// Writes Height, then Width; false when the sidecar could not be written.
bool write(const QString& logoFile, const QString& height, const QString& width);

// The size the output gives a Flash logo: the sidecar's Height and Width
// rounded to whole pixels; a value that is missing, 0, negative or beyond
// 16 bits gives way to the logo's stored LogoHT<n> or LogoWD<n>.
QSize flashLogoSize(const QString& logoFile, qint32 storedHeight, qint32 storedWidth);

}
