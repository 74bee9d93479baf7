#include "StripAdTextPicture.h"

#include "render/RichText.h"

#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace StripAdTextPicture {

int width(double endPoint, int frameWidth)
{
    return int(std::min(std::abs(std::floor(endPoint)) + 2.0 * frameWidth, MostPixels));
}

QImage render(const QTextDocument& text, double endPoint, int frameWidth, int height, qint32 backColour)
{
    height = std::clamp(height, 1, 4096);
    const int w = std::clamp(width(endPoint, frameWidth), 1, int(MostPixels / height));
    QImage picture(w, height, QImage::Format_RGB32);
    picture.fill(QColor(backColour & 0xff, (backColour >> 8) & 0xff, (backColour >> 16) & 0xff));
    QPainter painter(&picture);
    RichText::render(text, painter, QRect(frameWidth * 15, 0, (w - frameWidth) * 15, height * 15));
    return picture;
}

}
