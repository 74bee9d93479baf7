/*
 * Makes pictures from a line of text, the files matching a pattern, or a live widget, in three
 * independent functions that share no state; empty text and a null widget give a null picture.
 */
#include "CompositorPictures.h"

#include "media/Compositor.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

QImage CompositorPictures::text(
    const QString& text, const QString& fontName, double fontSize, bool bold, bool italic, int colour)
{
    if (text.isEmpty()) return {};
    QFont font(fontName);
    // Points become pixels at 96 dpi, so 12 points give 16 pixels; QFont takes only sizes above 0,
    // hence the floor of 1.
    font.setPixelSize(std::max(1, qRound(fontSize * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    const QFontMetrics metrics(font);
    const QSize size(std::max(1, metrics.horizontalAdvance(text)), std::max(1, metrics.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
    // drawText places the baseline, so starting at the ascent puts the line's top at row 0.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    return image;
}

QList<QImage> CompositorPictures::sequence(const QString& pattern, int keyColour)
{
    const QFileInfo info(pattern);
    QDir folder = info.dir();
    folder.setNameFilters({ info.fileName() });
    folder.setFilter(QDir::Files);
    // Names compare character by character: "10.png" comes before "2.png" unless the numbers are
    // zero-padded.
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    QList<QImage> pictures;
    for (const QString& name : folder.entryList()) {
        const QImage picture = PictureFile::read(folder.filePath(name), folder.filePath(name), logPlatform());
        // Files that give a null picture are left out, so the list can be shorter than the
        // matches.
        if (!picture.isNull()) pictures << Compositor::keyed(picture, keyColour);
    }
    return pictures;
}

QImage CompositorPictures::window(QWidget* window)
{
    if (!window) return {};
    return window->grab().toImage();
}
