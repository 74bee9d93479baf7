#include "RichTextPicture.h"

#include "platform/PictureFile.h"

#include <QBuffer>
#include <QCache>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
constexpr double TwipsPerPixel = 15.0;

// Within the sides a picture may have, and within what Qt's image reader
// allocates for one (32-bit pixels), so that every picture read here is one
// the reader takes back once written as PNG.
bool fits(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > RichText::MostPictureSide
        || size.height() > RichText::MostPictureSide)
        return false;
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    return limit <= 0 || qint64(size.width()) * size.height() * 4 <= limit;
}

quint32 le32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0;
}

quint16 le16(const QByteArray& data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0;
}

// A device-independent bitmap is a BMP file without its 14-byte file header:
// the header is made up in front, its pixel offset counted past the info
// header, the colour masks and the palette.
QByteArray bmpFileOf(const QByteArray& dib)
{
    const quint32 infoSize = le32(dib, 0);
    if (infoSize < 12 || infoSize > 256 || infoSize >= quint32(dib.size())) return {};
    quint64 offset = 14 + infoSize;
    if (infoSize == 12) {
        const int bits = le16(dib, 10);
        if (bits <= 8) offset += 3u << bits;
    } else {
        const int bits = le16(dib, 14);
        const quint32 compression = le32(dib, 16);
        const quint32 used = le32(dib, 32);
        if (used > 256) return {};
        offset += 4ull * (used > 0 ? used : bits <= 8 ? 1u << bits : 0u);
        if (infoSize == 40 && compression == 3) offset += 12; // BI_BITFIELDS
        if (infoSize == 40 && compression == 6) offset += 16; // BI_ALPHABITFIELDS
    }
    if (offset > quint64(dib.size()) + 14) return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(dib.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    return file + dib;
}

qint64 pixelsOf(const QSize& size) { return size.isValid() ? qint64(size.width()) * size.height() : 0; }

QImage decodeFile(const QByteArray& bytes, const char* kind, qint64 mostPixels, bool& overBound)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Read by content, as a picture file is, and weighed the same way.
    const QByteArray format = PictureFile::formatOf(bytes, kind);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // The header's size is checked before any pixel is allocated.
    const QSize claimed = reader.size();
    if (!PictureFile::refusal(format, bytes, claimed).isEmpty() || !fits(claimed)) return {};
    if (pixelsOf(claimed) > mostPixels) {
        overBound = true;
        return {};
    }
    QImage image = reader.read();
    return fits(image.size()) && pixelsOf(image.size()) <= mostPixels ? image : QImage();
}

// A device-dependent bitmap: rows from the top, \wbmwidthbytes each, of 1
// (0 black, 1 white), 24 or 32 bits a pixel in blue, green, red order. The
// rows are copied whole into an image of that layout and converted by Qt.
QImage decodeDeviceBitmap(const RichText::Picture& p, qint64 mostPixels, bool& overBound)
{
    const QSize size(p.width, p.height);
    const int bits = p.bitsPerPixel;
    if (!fits(size) || (bits != 1 && bits != 24 && bits != 32)) return {};
    if (pixelsOf(size) > mostPixels) {
        overBound = true;
        return {};
    }
    const qint64 rowBytes = (qint64(p.width) * bits + 7) / 8;
    const qint64 stride = p.widthBytes > 0 ? p.widthBytes : (rowBytes + 1) / 2 * 2;
    if (stride < rowBytes || stride * p.height > p.data.size()) return {};
    const QImage::Format layout = bits == 1 ? QImage::Format_Mono
        : bits == 24                        ? QImage::Format_BGR888
                                            : QImage::Format_RGB32;
    QImage rows(size, layout);
    if (rows.isNull()) return {};
    if (bits == 1) rows.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    for (int y = 0; y < p.height; ++y)
        std::memcpy(rows.scanLine(y), p.data.constData() + stride * y, size_t(rowBytes));
    return rows.convertToFormat(QImage::Format_RGB32);
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}

void RichText::Picture::addHexDigit(QChar c)
{
    if (broken || c.isSpace()) return;
    const int value = hexValue(c.unicode());
    if (value < 0 || data.size() >= MostPictureBytes) {
        broken = true;
        data.clear();
        return;
    }
    if (m_highNibble < 0) {
        m_highNibble = value;
    } else {
        data.append(char(m_highNibble << 4 | value));
        m_highNibble = -1;
    }
}

void RichText::Picture::addBytes(const QByteArray& bytes)
{
    if (broken) return;
    if (data.size() + bytes.size() > MostPictureBytes) {
        broken = true;
        data.clear();
        return;
    }
    data += bytes;
}

QImage RichText::decode(const Picture& picture, qint64 mostPixels, bool& overBound)
{
    overBound = false;
    if (picture.broken || picture.data.isEmpty()) return {};
    switch (picture.kind) {
    case Picture::Kind::Png:
        return decodeFile(picture.data, "png", mostPixels, overBound);
    case Picture::Kind::Jpeg:
        return decodeFile(picture.data, "jpg", mostPixels, overBound);
    case Picture::Kind::Dib: {
        const QByteArray file = bmpFileOf(picture.data);
        return file.isEmpty() ? QImage() : decodeFile(file, "bmp", mostPixels, overBound);
    }
    case Picture::Kind::DeviceBitmap:
        return decodeDeviceBitmap(picture, mostPixels, overBound);
    case Picture::Kind::Unknown:
        break;
    }
    return {};
}

QSizeF RichText::displaySize(const Picture& picture, const QSize& pixels)
{
    const auto side = [](int goal, int own, int scale) {
        const double base = goal > 0 ? goal / TwipsPerPixel : double(own);
        return base * (scale > 0 ? scale : 100) / 100.0;
    };
    const QSizeF shown(side(picture.goalWidth, pixels.width(), picture.scaleX),
        side(picture.goalHeight, pixels.height(), picture.scaleY));
    if (shown.width() <= 0 || shown.height() <= 0 || shown.width() > MostPictureSide
        || shown.height() > MostPictureSide)
        return {};
    return shown;
}

namespace {
// The PNG data of an image in lines of 128 hex digits, as word processors
// write them. Compression is light: a large picture is written again each
// time the editors copy their text, and the last ones written are kept.
QString hexLines(const QImage& image)
{
    static QMutex guard;
    static QCache<qint64, QString> written(16 << 20); // cost: characters
    const QMutexLocker lock(&guard);
    if (const QString* lines = written.object(image.cacheKey())) return *lines;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 80)) return {};
    const QByteArray hex = png.toHex();
    QString lines;
    lines.reserve(hex.size() + hex.size() / 64 + 2);
    for (qsizetype at = 0; at < hex.size(); at += 128) {
        lines += QLatin1StringView(hex.constData() + at, std::min<qsizetype>(128, hex.size() - at));
        lines += "\r\n";
    }
    written.insert(image.cacheKey(), new QString(lines), lines.size());
    return lines;
}
}

QString RichText::pictGroup(const QImage& source, const QSizeF& shown)
{
    if (source.isNull()) return {};
    // Only what the reader takes back is written: a larger picture is written
    // at the largest size it takes, and shows at the same size as before.
    QImage image = source;
    if (!fits(image.size())) {
        QSize most = image.size().boundedTo(QSize(MostPictureSide, MostPictureSide));
        const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
        if (limit > 0 && qint64(most.width()) * most.height() * 4 > limit) {
            const double scale = std::sqrt(double(limit) / 4 / (double(most.width()) * most.height()));
            most = QSize(std::max(1, int(most.width() * scale)), std::max(1, int(most.height() * scale)));
        }
        image = source.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QString lines = hexLines(image);
    if (lines.isEmpty()) return {};
    QString group = QString("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\r\n")
                        .arg(image.width())
                        .arg(image.height())
                        .arg(std::lround(shown.width() * TwipsPerPixel))
                        .arg(std::lround(shown.height() * TwipsPerPixel));
    group.reserve(group.size() + lines.size() + 1);
    group += lines;
    group += '}';
    return group;
}
