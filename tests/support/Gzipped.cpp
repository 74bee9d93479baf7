#include "Gzipped.h"

#include <QtEndian>
#include <algorithm>
#include <zlib.h>

namespace {

constexpr int GzipWindow = 15 + 16;

QByteArray deflated(z_stream& stream, const QByteArray& input, int flush)
{
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    char buffer[65536];
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
}

}

QByteArray gzipped(const QByteArray& body)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindow, 9, Z_DEFAULT_STRATEGY);
    const QByteArray out = deflated(stream, body, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A full flush makes every megabyte of zeros after the first compress to the
// same bytes, so one is repeated; the trailer's check sum and size are worked
// out for the whole.
QByteArray gzippedZeros(qint64 bytes)
{
    const QByteArray megabyte(1 << 20, '\0');
    const qint64 megabytes = std::max<qint64>(1, bytes >> 20);
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindow, 9, Z_DEFAULT_STRATEGY);
    QByteArray out = deflated(stream, megabyte, Z_FULL_FLUSH);
    const QByteArray again = deflated(stream, megabyte, Z_FULL_FLUSH);
    QByteArray end = deflated(stream, {}, Z_FINISH);
    deflateEnd(&stream);
    out.reserve(out.size() + again.size() * (megabytes - 1) + end.size());
    for (qint64 n = 1; n < megabytes; ++n)
        out += again;
    const uLong oneCrc
        = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(megabyte.constData()), 1 << 20);
    uLong crc = oneCrc;
    for (qint64 n = 1; n < megabytes; ++n)
        crc = crc32_combine(crc, oneCrc, 1 << 20);
    qToLittleEndian<quint32>(quint32(crc), end.data() + end.size() - 8);
    qToLittleEndian<quint32>(quint32(quint64(megabytes) << 20), end.data() + end.size() - 4);
    return out + end;
}
