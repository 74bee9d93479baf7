/*
 * Draws the pictures behind and of a news line and converts colours between packed numbers,
 * components and hex text. Both drawing routines split their packed colours with SplitRGB and mask
 * the parts to a byte before use. The gradient is painted into the caller's image, and saving it
 * is a separate step that takes its path from the line number.
 */
#include "InfoLineBackground.h"

#include "core/AppGlobals.h"
#include "render/RichText.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/BitmapFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace InfoLineBackground {

// Peels off blue, then green, leaving red: 0x00FF8040 gives blue 255, green 128, red 64. Division
// truncates toward zero, so a negative colour gives negative parts (-1 gives 0, 0, -1); callers
// therefore mask with 255.
Rgb SplitRGB(qint32 colour)
{
    Rgb c;
    c.blue = colour / 65536;
    c.green = (colour - c.blue * 65536) / 256;
    c.red = colour - c.blue * 65536 - c.green * 256;
    return c;
}

void RTF_TO_PIC(const QTextDocument& text, QImage& picture, qint32 backColour)
{
    const Rgb c = SplitRGB(backColour);
    picture.fill(QColor(c.red & 255, c.green & 255, c.blue & 255));
    QPainter painter(&picture);
    RichText::render(text, painter, QRect(0, 0, picture.width() * 15, picture.height() * 15));
}

void DrawGradient(QImage& picture, qint32 from, qint32 to)
{
    const Rgb a = SplitRGB(from), b = SplitRGB(to);
    const int h = picture.height(), w = picture.width();
    // The steps divide by the height, not height - 1, so the To colour itself is not reached. Red
    // 0 to 255 over 4 rows steps 63.75 and paints 0, 64, 128, 191. The test on h avoids dividing
    // by zero.
    const double dR = h ? double(b.red - a.red) / h : 0, dG = h ? double(b.green - a.green) / h : 0,
                 dB = h ? double(b.blue - a.blue) / h : 0;
    double r = a.red, g = a.green, bl = a.blue;
    // Row h lies just below the picture: painted and cut away as the painter would.
    for (int y = 0; y < h; ++y) {
        const QRgb colour = qRgb(int(Vb::roundHalfEven(r)) & 255, int(Vb::roundHalfEven(g)) & 255,
            int(Vb::roundHalfEven(bl)) & 255);
        // Writing whole QRgb values needs a picture with 32 bits a pixel; a narrower format would
        // be overrun.
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(row, row + w, colour);
        r += dR;
        g += dG;
        bl += dB;
    }
}

QString gradientPath(int line)
{
    return App.DataFolder + QStringLiteral("\\skins\\Gradient%1.bmp").arg(line);
}

void saveGradient(int line, const QImage& picture)
{
    const QString path = WinPath::toLocal(gradientPath(line));
    // The skins folder may not exist yet, and the file cannot be created without it.
    QDir().mkpath(QFileInfo(path).path());
    BitmapFile::replace(path, picture);
}

QString rgbtohex(qint32 red, qint32 green, qint32 blue)
{
    auto two = [](qint32 v) { return QStringLiteral("%1").arg(v & 255, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + two(red) + two(green) + two(blue);
}

QString hextorgb(const QString& hex, qint32& red, qint32& green, qint32& blue)
{
    // An empty text leaves the three components as the caller had them.
    if (hex.isEmpty()) return {};
    // Position 0 is skipped as the "#". Digits that are missing or not hexadecimal read as 0,
    // since toInt's success flag is not asked for.
    red = hex.mid(1, 2).toInt(nullptr, 16);
    green = hex.mid(3, 2).toInt(nullptr, 16);
    blue = hex.mid(5, 2).toInt(nullptr, 16);
    return QStringLiteral("%1,%2,%3").arg(red).arg(green).arg(blue);
}

}
