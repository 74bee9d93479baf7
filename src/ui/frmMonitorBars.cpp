/*
 * Draws a level-bar picture pixel by pixel; the flag changes the strength of the colours, not the
 * layout.
 */
#include "ui/frmMonitorBars.h"

#include <QImage>
#include <QPixmap>

QPixmap MonitorBarPicture(bool dim)
{
    constexpr int width = 8, height = 200;
    const int lit = dim ? 153 : 255;
    QImage picture(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        QRgb colour = qRgb(0, 0, 0);
        // Row 40 stays black, so yellow starts at row 41.
        if (row % 4 != 0)
            colour = row < 40 ? qRgb(lit, 0, 0) : row < 84 ? qRgb(lit, lit, 0) : qRgb(0, lit, 0);
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, row, colour);
    }
    return QPixmap::fromImage(picture);
}
