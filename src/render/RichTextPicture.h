#pragma once

#include <QByteArray>
#include <QSizeF>

class QImage;
class QString;

// A picture inside rich text: what a {\pict ...} group says of it, its
// pixels, and the group the writer makes of a picture. Sizes on screen are
// in pixels at 15 twips a pixel, as everywhere in the rich-text renderer.
namespace RichText {

// No picture of a running text comes near these; beyond them a picture is
// damaged or foreign and is left out, so that it cannot take the memory and
// the time of the output.
constexpr qsizetype MostPictureBytes = qsizetype(32) << 20;
constexpr int MostPictureSide = 16384;

struct Picture {
    enum class Kind { Unknown, Png, Jpeg, Dib, DeviceBitmap };
    Kind kind = Kind::Unknown;
    QByteArray data;
    bool broken = false; // bad hex digits, or more data than any picture has
    int width = 0; // \picw, \pich: pixels for bitmaps, other units for blips
    int height = 0;
    int goalWidth = 0; // \picwgoal, \pichgoal: twips on the page
    int goalHeight = 0;
    int scaleX = 100; // \picscalex, \picscaley: percent of the goal size
    int scaleY = 100;
    int bitsPerPixel = 1; // \wbmbitspixel, \wbmwidthbytes of a device bitmap
    int widthBytes = 0;

    // One character of the hex data; blanks are passed over.
    void addHexDigit(QChar c);
    // Raw bytes after \bin.
    void addBytes(const QByteArray& bytes);

private:
    int m_highNibble = -1;
};

// The picture's pixels; a null image when the data cannot be read or the
// picture is larger than a picture may be, and a null image with `overBound`
// set when its header gives more than `mostPixels` pixels: no pixel of it is
// decoded.
QImage decode(const Picture& picture, qint64 mostPixels, bool& overBound);

// The size the picture shows at, in pixels: its goal size scaled, else the
// size of its pixels. Empty when that is larger than a picture may be.
QSizeF displaySize(const Picture& picture, const QSize& pixels);

// "{\pict\pngblip\picwW\pichH\picwgoalW\pichgoalH <hex>}" for an image that
// shows at `shown` pixels; empty for a null image.
QString pictGroup(const QImage& image, const QSizeF& shown);
}
