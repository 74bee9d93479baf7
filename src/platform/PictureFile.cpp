#include "PictureFile.h"

#include "DamagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

namespace {

// No picture format packs more pixels in a byte than deflate does one-bit
// pixels (eight a byte, 1032 to one): a header that claims more lies.
constexpr qint64 MostPixelsPerByte = 8 * 1032;
constexpr qsizetype TgaHeaderBytes = 18;

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// A TGA holds its pixels raw, or in run packets of one count byte and one
// pixel for up to 128 pixels.
qint64 mostTgaPixels(const QByteArray& header, qint64 fileBytes)
{
    if (header.size() < TgaHeaderBytes) return 0;
    const int idBytes = quint8(header[0]);
    const int type = quint8(header[2]);
    const qint64 mapBytes = header[1] ? qint64(le16(header, 5)) * ((quint8(header[7]) + 7) / 8) : 0;
    const qint64 data = fileBytes - TgaHeaderBytes - idBytes - mapBytes;
    const qint64 pixelBytes = std::max(1, (quint8(header[16]) + 7) / 8);
    if (data <= 0) return 0;
    return type >= 9 ? data / (1 + pixelBytes) * 128 : data / pixelBytes;
}

}

QString PictureFile::refusal(const QByteArray& format, const QByteArray& header, qint64 fileBytes, const QSize& claimed)
{
    if (!claimed.isValid()) return {};
    const qint64 pixels = qint64(claimed.width()) * claimed.height();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit > 0 && pixels * 4 > limit)
        return QStringLiteral("header claims %1 x %2 pixels, more than a picture may take; refused")
            .arg(claimed.width())
            .arg(claimed.height());
    const qint64 most = format == "tga" ? mostTgaPixels(header, fileBytes) : fileBytes * MostPixelsPerByte;
    if (pixels > most)
        return QStringLiteral("header claims %1 x %2 pixels, more than its %3 bytes hold; refused")
            .arg(claimed.width())
            .arg(claimed.height())
            .arg(fileBytes);
    return {};
}

QImage PictureFile::read(const QString& local, const QString& name, const QLoggingCategory& category)
{
    if (!QFileInfo(local).isFile()) return {};
    QImageReader reader(local);
    QByteArray header;
    if (QIODevice* device = reader.device(); device && (device->isOpen() || device->open(QIODevice::ReadOnly)))
        header = device->peek(TgaHeaderBytes);
    const QString refused = refusal(reader.format(), header, QFileInfo(local).size(), reader.size());
    if (!refused.isEmpty()) {
        DamagedFile::report(category, name, refused);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull() && reader.error() != QImageReader::FileNotFoundError)
        DamagedFile::report(category, name, QStringLiteral("no readable picture: ") + reader.errorString());
    return image;
}
