#include "PictureFile.h"

#include "BoundedRead.h"
#include "DamagedFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtEndian>

namespace {

// No picture format packs more pixels in a byte than deflate does one-bit
// pixels (eight a byte, 1032 to one): a header that claims more lies.
constexpr qint64 MostPixelsPerByte = 8 * 1032;
constexpr qsizetype TgaHeaderBytes = 18;
constexpr qsizetype GifScreenBytes = 13;
const QByteArray TgaFooterSignature("TRUEVISION-XFILE.", 18);

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

quint8 byteAt(const QByteArray& bytes, qsizetype at) { return at < bytes.size() ? quint8(bytes[at]) : 0; }

bool shownFormat(const QByteArray& format)
{
    static const QByteArrayList formats { "bmp", "gif", "jpeg", "jpg", "png", "tga", "tif", "tiff", "ico" };
    return formats.contains(format);
}

qint64 tgaColourMapBytes(const QByteArray& bytes)
{
    return byteAt(bytes, 1) == 1 ? qint64(le16(bytes, 5)) * ((byteAt(bytes, 7) + 7) / 8) : 0;
}

// What the header says comes before the pixels: the headers, an ID, a colour
// map or table, a directory; at least that much is in a picture file.
qint64 bytesBeforePixels(const QByteArray& format, const QByteArray& bytes)
{
    if (format == "tga") {
        const qint64 stated = TgaHeaderBytes + byteAt(bytes, 0) + tgaColourMapBytes(bytes);
        // Qt's reader skips a colour map as its entries times a two-byte
        // entry size (the second byte is the image's x origin), a byte at a
        // time: the file must hold that much too, or it reads for minutes.
        const qint64 skipped = byteAt(bytes, 1) == 1
            ? TgaHeaderBytes + byteAt(bytes, 0) + qint64(le16(bytes, 5)) * le16(bytes, 7)
            : 0;
        return std::max(stated, skipped);
    }
    if (format == "bmp") return std::max<qint64>(14 + qint64(le32(bytes, 14)), le32(bytes, 10));
    if (format == "gif") {
        const quint8 flags = byteAt(bytes, 10);
        return GifScreenBytes + (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
    }
    if (format == "png") return 8 + 25; // the signature and the image header
    if (format == "ico") return 6 + 16 * qint64(le16(bytes, 4));
    return 0;
}

// A GIF is decoded onto its logical screen, which Qt's reader leaves out of
// the size it tells.
QSize claimedSize(const QByteArray& format, const QByteArray& bytes, const QSize& told)
{
    if (format != "gif" || bytes.size() < GifScreenBytes) return told;
    return told.expandedTo(QSize(le16(bytes, 6), le16(bytes, 8)));
}

// A TGA holds its pixels raw, or in run packets of one count byte and one
// pixel for up to 128 pixels.
qint64 mostTgaPixels(const QByteArray& bytes)
{
    const int type = byteAt(bytes, 2);
    const qint64 data = bytes.size() - TgaHeaderBytes - byteAt(bytes, 0) - tgaColourMapBytes(bytes);
    const qint64 pixelBytes = std::max(1, (byteAt(bytes, 16) + 7) / 8);
    if (data <= 0) return 0;
    return type >= 9 ? data / (1 + pixelBytes) * 128 : data / pixelBytes;
}

}

QByteArray PictureFile::formatOf(const QByteArray& bytes, const QByteArray& hint)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto takes = [&](const QByteArray& format) {
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        return reader.canRead();
    };
    if (!hint.isEmpty() && takes(hint)) return hint.toLower();
    // A TGA begins with no mark of its own (its first bytes may pass for an
    // icon's), but ends with one.
    if (bytes.endsWith(TgaFooterSignature) && takes("tga")) return "tga";
    buffer.seek(0);
    return QImageReader::imageFormat(&buffer);
}

QString PictureFile::refusal(const QByteArray& anyCase, const QByteArray& bytes, const QSize& told)
{
    const QByteArray format = anyCase.toLower();
    if (format.isEmpty()) return {};
    if (!shownFormat(format))
        return QStringLiteral("a picture in %1, not a format pictures are shown in; refused")
            .arg(QString::fromLatin1(format));
    const qint64 before = bytesBeforePixels(format, bytes);
    if (bytes.size() < before)
        return QStringLiteral("header says %1 bytes come before the pixels, more than its %2 bytes; refused")
            .arg(before)
            .arg(bytes.size());
    const QSize claimed = claimedSize(format, bytes, told);
    if (!claimed.isValid()) return {};
    if (claimed.isEmpty())
        return QStringLiteral("header claims %1 x %2 pixels, no picture; refused")
            .arg(claimed.width())
            .arg(claimed.height());
    const qint64 pixels = qint64(claimed.width()) * claimed.height();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit > 0 && pixels * 4 > limit)
        return QStringLiteral("header claims %1 x %2 pixels, more than a picture may take; refused")
            .arg(claimed.width())
            .arg(claimed.height());
    const qint64 most = format == "tga" ? mostTgaPixels(bytes) : bytes.size() * MostPixelsPerByte;
    if (pixels > most)
        return QStringLiteral("header claims %1 x %2 pixels, more than its %3 bytes hold; refused")
            .arg(claimed.width())
            .arg(claimed.height())
            .arg(bytes.size());
    return {};
}

QImage PictureFile::read(const QString& local, const QString& name, const QLoggingCategory& category)
{
    if (!QFileInfo(local).isFile()) return {};
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        DamagedFile::report(category, name, QStringLiteral("no readable picture: ") + file.errorString());
        return {};
    }
    // Read whole, as far as the file went when it was weighed, before anything
    // is decoded: a reader never waits on the file nor reads past what was there.
    const qint64 size = file.size();
    if (size > BoundedRead::PictureLimit) {
        DamagedFile::report(category, name,
            QStringLiteral("larger than a picture may be (%1 MB); refused")
                .arg(BoundedRead::PictureLimit >> 20));
        return {};
    }
    const QByteArray bytes = file.read(size);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = formatOf(bytes, QFileInfo(local).suffix().toLatin1());
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QString refused = refusal(format, bytes, reader.size());
    if (!refused.isEmpty()) {
        DamagedFile::report(category, name, refused);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull())
        DamagedFile::report(category, name, QStringLiteral("no readable picture: ") + reader.errorString());
    return image;
}
