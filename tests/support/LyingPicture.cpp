/*
 * Saves a real PNG in memory, then overwrites its size. The width sits at offset 16: 8 signature
 * bytes, 4 of length, 4 of type.
 */
#include "LyingPicture.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

QByteArray lyingPng(quint32 side)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    qToBigEndian<quint32>(side, png.data() + 16); // IHDR width
    qToBigEndian<quint32>(side, png.data() + 20); // IHDR height
    return png;
}
