#include "PictureLoader.h"

#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QImage>
#include <QPainter>

namespace modGDIPlusResize {

namespace {

QColor fromBgr(quint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// The image's place on the canvas: the whole canvas, or fitted from the top-left corner.
QRect drawnRect(const QSize& image, int width, int height, bool keepAspect)
{
    if (!keepAspect) return QRect(0, 0, width, height);
    const double a = double(image.width()) / image.height();
    const double r = double(width) / height;
    if (r < a) return QRect(0, 0, width, int(Vb::roundHalfEven(width / a)));
    return QRect(0, 0, int(Vb::roundHalfEven(height * a)), height);
}

}

QImage LoadPictureResized(
    const QString& path, qint32& width, qint32& height, quint32 backColour, bool keepAspect)
{
    // A file that is there and no picture (a header that lies about its size, say) is logged once.
    const QImage image = PictureFile::read(WinPath::toLocal(path), path, logUi());
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw RuntimeError(Err::PictureLoad, QStringLiteral("Error loading picture ") + path);

    if (width == -1 || height == -1) {
        width = image.width();
        height = image.height();
    }
    // The sizes the program passes are -1 or positive; anything else is a caller's mistake.
    if (width <= 0 || height <= 0) raiseError(Err::InvalidCall);

    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(fromBgr(backColour));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(image.size(), width, height, keepAspect), image);
    painter.end();
    return canvas;
}

}
