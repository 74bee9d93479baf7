#include "render/FlashMovieInfo.h"

#include "platform/PlainFile.h"

#include <QFile>
#include <lzma.h>
#include <zlib.h>

namespace {

// Enough of the movie to hold the header and the first tags, where the
// background colour is set; a compressed movie is inflated only this far.
constexpr qsizetype MaxBodyBytes = 64 * 1024;
constexpr int SetBackgroundColorTag = 9;
constexpr int ShowFrameTag = 1;

class BitReader {
public:
    explicit BitReader(const QByteArray& data)
        : m_data(data)
    {
    }

    bool bits(int count, quint32& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            const qsizetype byte = m_bit / 8;
            if (byte >= m_data.size()) return false;
            const int bit = (static_cast<quint8>(m_data[byte]) >> (7 - m_bit % 8)) & 1;
            value = (value << 1) | bit;
            ++m_bit;
        }
        return true;
    }
    bool signedBits(int count, qint32& value)
    {
        quint32 raw = 0;
        if (!bits(count, raw)) return false;
        if (count > 0 && count < 32 && (raw & (1u << (count - 1)))) raw |= ~((1u << count) - 1);
        value = static_cast<qint32>(raw);
        return true;
    }
    qsizetype alignedByte() const { return (m_bit + 7) / 8; }

private:
    const QByteArray& m_data;
    qsizetype m_bit = 0;
};

quint16 le16(const QByteArray& data, qsizetype at)
{
    return static_cast<quint8>(data[at]) | (static_cast<quint8>(data[at + 1]) << 8);
}

// The movie's body as far as it is read; `whole` says whether that is all of it.
QByteArray inflatePrefix(const QByteArray& compressed, bool& whole)
{
    QByteArray out(MaxBodyBytes, Qt::Uninitialized);
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK) return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    const qsizetype produced = out.size() - zs.avail_out;
    whole = rc == Z_STREAM_END || (zs.avail_in == 0 && zs.avail_out > 0);
    inflateEnd(&zs);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return {};
    out.truncate(produced);
    return out;
}

// An LZMA movie ("ZWS"): after the 8-byte header come the packed length (4
// bytes), the 5 bytes of LZMA properties and the packed data without the
// size field of an .lzma file, which is put back in front for the decoder
// as "size unknown"; movies are written without an end marker.
constexpr qsizetype LzmaPropertyBytes = 5;
constexpr qsizetype LzmaHeaderBytes = 4 + LzmaPropertyBytes;
constexpr uint64_t LzmaMemoryLimit = 128u << 20; // a damaged dictionary size asks for more

QByteArray unpackLzmaPrefix(const QByteArray& afterHeader, bool& whole)
{
    if (afterHeader.size() < LzmaHeaderBytes) return {};
    QByteArray stream = afterHeader.mid(4, LzmaPropertyBytes);
    stream += QByteArray(8, '\xff');
    stream += afterHeader.mid(LzmaHeaderBytes);
    QByteArray out(MaxBodyBytes, Qt::Uninitialized);
    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&ls, LzmaMemoryLimit) != LZMA_OK) return {};
    ls.next_in = reinterpret_cast<const uint8_t*>(stream.constData());
    ls.avail_in = size_t(stream.size());
    ls.next_out = reinterpret_cast<uint8_t*>(out.data());
    ls.avail_out = size_t(out.size());
    lzma_ret rc = LZMA_OK;
    while (rc == LZMA_OK && ls.avail_out > 0 && ls.avail_in > 0)
        rc = lzma_code(&ls, LZMA_RUN);
    const qsizetype produced = out.size() - qsizetype(ls.avail_out);
    whole = rc == LZMA_STREAM_END || (ls.avail_in == 0 && ls.avail_out > 0);
    lzma_end(&ls);
    if (rc != LZMA_OK && rc != LZMA_STREAM_END && rc != LZMA_BUF_ERROR) return {};
    out.truncate(produced);
    return out;
}

// The background colour is one of the first tags, before the first frame is shown.
QColor backgroundOf(const QByteArray& body, qsizetype at)
{
    while (at + 2 <= body.size()) {
        const quint16 codeAndLength = le16(body, at);
        const int code = codeAndLength >> 6;
        qint64 length = codeAndLength & 0x3f;
        at += 2;
        if (length == 0x3f) {
            if (at + 4 > body.size()) break;
            length = le16(body, at) | (static_cast<qint64>(le16(body, at + 2)) << 16);
            at += 4;
        }
        if (code == SetBackgroundColorTag && length >= 3 && at + 3 <= body.size())
            return QColor(static_cast<quint8>(body[at]), static_cast<quint8>(body[at + 1]),
                static_cast<quint8>(body[at + 2]));
        if (code == ShowFrameTag || code == 0) break;
        at += length;
    }
    return {};
}

} // namespace

FlashMovieInfo FlashMovieInfo::fromFile(const QString& path)
{
    QFile file(path);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) return {};
    return fromBytes(file.read(8 + MaxBodyBytes * 16));
}

FlashMovieInfo FlashMovieInfo::fromBytes(const QByteArray& data)
{
    if (data.size() < 8) return {};
    const QByteArray signature = data.left(3);
    QByteArray body;
    qint64 bodyBytes = -1; // unknown
    bool whole = false;
    if (signature == "FWS") {
        body = data.mid(8, MaxBodyBytes);
        bodyBytes = data.size() - 8;
    } else if (signature == "CWS") {
        body = inflatePrefix(data.mid(8), whole);
    } else if (signature == "ZWS") {
        body = unpackLzmaPrefix(data.mid(8), whole);
    } else {
        return {};
    }
    if (whole) bodyBytes = body.size();

    BitReader reader(body);
    quint32 nbits = 0;
    qint32 xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (!reader.bits(5, nbits) || !reader.signedBits(nbits, xMin) || !reader.signedBits(nbits, xMax)
        || !reader.signedBits(nbits, yMin) || !reader.signedBits(nbits, yMax))
        return {};
    const qsizetype at = reader.alignedByte();
    if (at + 4 > body.size()) return {};

    FlashMovieInfo info;
    info.readable = true;
    info.width = std::max(0.0, (static_cast<double>(xMax) - xMin) / 20.0);
    info.height = std::max(0.0, (static_cast<double>(yMax) - yMin) / 20.0);
    info.frameRate = le16(body, at) / 256.0;
    info.frameCount = std::max<int>(1, le16(body, at + 2));
    info.background = backgroundOf(body, at + 4);
    if (bodyBytes >= 0) info.mostFrames = std::max<qint64>(0, (bodyBytes - at - 4) / 2);
    return info;
}
