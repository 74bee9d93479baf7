#pragma once

#include <QString>

class QImage;
class QTextDocument;

// The pictures of the news-line editor: the message drawn as the output
// draws it, and the line's vertical gradient with its file Gradient<n>.bmp.
// Colours are 0x00BBGGRR.
namespace InfoLineBackground {

struct Rgb {
    qint32 red = 0, green = 0, blue = 0;
};
Rgb SplitRGB(qint32 colour);

// Clears `picture` to `backColour` and draws the whole text from its left
// edge at 15 twips a pixel.
void RTF_TO_PIC(const QTextDocument& text, QImage& picture, qint32 backColour);

// One line per row from the From colour down to one step short of the To colour.
void DrawGradient(QImage& picture, qint32 from, qint32 to);

// <DataFolder>\skins\Gradient<n>.bmp.
QString gradientPath(int line);
// Replaces the line's gradient file through a temporary file; raises error 75
// when it cannot be written, the old file then kept.
void saveGradient(int line, const QImage& picture);

// "#RRGGBB" from the components, and back: "r,g,b" (empty for an empty text).
QString rgbtohex(qint32 red, qint32 green, qint32 blue);
QString hextorgb(const QString& hex, qint32& red, qint32& green, qint32& blue);

}
