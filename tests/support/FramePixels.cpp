#include "FramePixels.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>

int pixelsLike(const QImage& frame, QRect area, const QColor& colour)
{
    area &= frame.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40;
        }
    return count;
}
