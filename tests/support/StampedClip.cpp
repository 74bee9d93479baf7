/*
 * Writes numbers into a clip's pixels with an ffmpeg filter and reads them back from a picture.
 * makeStampedClip and bandsAt rest on one geometry, ten bands of 16 pixels on a 160x120 drawing,
 * so a change on one side needs the same change on the other.
 */
#include "StampedClip.h"

#include "MediaClip.h"

#include <QImage>

namespace {
constexpr int Bands = 10;
// The stamp is drawn at 160x120 (bands of 16 pixels) and scaled to the clip's size.
constexpr int DrawnWidth = 160;
constexpr int DrawnHeight = 120;

int bandsAt(const QImage& image, const QRect& area, int drawnY)
{
    const int y = area.top() + drawnY * area.height() / DrawnHeight;
    int value = 0;
    for (int bit = 0; bit < Bands; ++bit) {
        // Reads the middle of the band, away from its edges: in an area 320 wide from 0, bit 2 is
        // read at (32 + 8) * 320 / 160 = 80.
        const int x = area.left() + (16 * bit + 8) * area.width() / DrawnWidth;
        if (qGray(image.pixel(x, y)) > 128) value |= 1 << bit;
    }
    return value;
}
}

bool makeStampedClip(const QString& file, int id, int frames, QSize size)
{
    // Frame 5 is 101 in binary, so bands 0 and 2 are white.
    const QString bits = QStringLiteral("255*mod(floor(%1/pow(2\\,floor(X/16)))\\,2)");
    const QString stamp = "if(lt(Y\\,60)\\," + bits.arg("N") + "\\," + bits.arg(id) + ")";
    QString video = QStringLiteral("color=c=black:size=%1x%2:rate=%3,format=gray,geq=lum=")
                        .arg(DrawnWidth)
                        .arg(DrawnHeight)
                        .arg(StampedClipRate)
        + stamp;
    if (size != QSize(DrawnWidth, DrawnHeight))
        video += QStringLiteral(",scale=%1:%2:flags=neighbor,setsar=1").arg(size.width()).arg(size.height());
    return makeClip(file, { .video = video, .seconds = double(frames) / StampedClipRate });
}

FrameStamp readStamp(const QImage& image, const QRect& area)
{
    if (image.isNull() || !image.rect().contains(area)) return {};
    return { bandsAt(image, area, 90), bandsAt(image, area, 30) };
}
