/*
 * Unpacks FLI and FLC animations into one 8-bit picture and one palette that the frames change in
 * turn. open checks the header and records where each frame lies; nextFrame walks a frame's chunks
 * and decodeChunk hands each to the routine for its type. Delta chunks touch part of the picture
 * and build on the frame before, so frames must be decoded in order from a rewind. Running out of
 * data or of drawing work both stop a chunk through the Reader's failed state, but of the two only
 * the latter makes the file invalid.
 */
#include "render/FlcDecoder.h"

#include <algorithm>

namespace {

constexpr int HeaderSize = 128;
constexpr quint16 FliMagic = 0xAF11;
constexpr quint16 FlcMagic = 0xAF12;
constexpr quint16 FrameChunk = 0xF1FA;
constexpr int FrameHeaderSize = 16;
constexpr int ChunkHeaderSize = 6;
constexpr int MaxSide = 4096;
constexpr int DefaultDelayMs = 70;
constexpr qint64 WorkPerFrame = 4; // whole pictures' worth of pixel writes
// Added to the share that grows with the picture, so tiny pictures still get room: 320x200 may
// cost 4 * 64000 + 65536 = 321536 writes.
constexpr qint64 MinWorkPerFrame = 65536;

enum ChunkType {
    Color256 = 4,
    DeltaFlc = 7,
    Color64 = 11,
    DeltaFli = 12,
    Black = 13,
    ByteRun = 15,
    FliCopy = 16,
};

// Little-endian reads from a span of the file; every read past the span's
// end fails and leaves the reader failed, so a decoder loop simply stops.
class Reader {
public:
    Reader(const QByteArray& data, qsizetype begin, qsizetype end)
        : m_data(data)
        , m_at(begin)
        , m_end(end)
    {
    }

    bool ok() const { return m_ok; }
    qsizetype left() const { return m_ok ? m_end - m_at : 0; }
    // Stops every loop that reads on.
    void fail() { m_ok = false; }

    quint8 u8()
    {
        if (!m_ok || m_at >= m_end) {
            m_ok = false;
            return 0;
        }
        return static_cast<quint8>(m_data[m_at++]);
    }
    qint8 s8() { return static_cast<qint8>(u8()); }
    quint16 u16()
    {
        // The low byte needs a statement of its own, as C++ does not fix which side of | is
        // evaluated first.
        const quint16 low = u8();
        return static_cast<quint16>(low | (u8() << 8));
    }
    qint16 s16() { return static_cast<qint16>(u16()); }

private:
    const QByteArray& m_data;
    qsizetype m_at;
    qsizetype m_end;
    bool m_ok = true;
};

// No bounds check here: callers make sure that four bytes lie at the offset.
quint32 le32(const QByteArray& data, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data[at + i]);
    return value;
}

quint16 le16(const QByteArray& data, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(data[at]) | (static_cast<quint8>(data[at + 1]) << 8));
}

// Pixel writes clipped to the picture, each counted against the work a frame
// may cost; past it the reader fails, so a chunk's loops stop at once.
class Canvas {
public:
    Canvas(QVector<quint8>& pixels, int width, int height, Reader& in, qint64& workLeft)
        : m_pixels(pixels)
        , m_width(width)
        , m_height(height)
        , m_in(in)
        , m_workLeft(workLeft)
    {
    }

    void put(int x, int y, quint8 value)
    {
        // Writes that fall outside the picture are paid for too, so long runs past the edge still
        // use up the limit.
        if (!spend(1)) return;
        if (x >= 0 && x < m_width && y >= 0 && y < m_height) m_pixels[y * m_width + x] = value;
    }
    void clear()
    {
        if (spend(qint64(m_width) * m_height)) m_pixels.fill(0);
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    bool spend(qint64 work)
    {
        // Goes below zero on the write that exceeds the limit; nextFrame takes the negative value
        // as the sign that the frame asked too much.
        m_workLeft -= work;
        if (m_workLeft >= 0) return true;
        m_in.fail();
        return false;
    }

    QVector<quint8>& m_pixels;
    int m_width;
    int m_height;
    Reader& m_in;
    qint64& m_workLeft;
};

// Each packet moves index on by its skip, then sets count colours; index carries over from packet
// to packet. A count byte of 0 means 256, which a byte cannot hold. Entries past 255 are read but
// dropped.
void readPalette(Reader& in, QVector<QRgb>& palette, bool sixBit)
{
    const int packets = in.u16();
    int index = 0;
    for (int p = 0; p < packets && in.ok(); ++p) {
        index += in.u8();
        int count = in.u8();
        if (count == 0) count = 256;
        for (int i = 0; i < count && in.ok(); ++i, ++index) {
            int rgb[3];
            for (int& c : rgb) {
                c = in.u8();
                // Spreads 0..63 over 0..255 by repeating the top bits below: 63 gives 252 | 3 =
                // 255, 32 gives 128 | 2 = 130.
                if (sixBit) c = ((c & 63) << 2) | ((c & 63) >> 4);
            }
            if (in.ok() && index < 256) palette[index] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
}

// Fills the picture line by line. A count of 0 or more repeats the next byte and a negative one
// copies that many bytes: 3, 7 gives 7 7 7, and -2, 5, 6 gives 5 6. The delta chunks use the signs
// the other way round.
void byteRun(Reader& in, Canvas& canvas)
{
    for (int y = 0; y < canvas.height() && in.ok(); ++y) {
        in.u8(); // the packet count is unreliable in wide pictures: the width decides
        for (int x = 0; x < canvas.width() && in.ok();) {
            const int count = in.s8();
            if (count >= 0) {
                const quint8 value = in.u8();
                for (int i = 0; i < count && in.ok(); ++i)
                    canvas.put(x++, y, value);
            } else {
                for (int i = 0; i < -count && in.ok(); ++i)
                    canvas.put(x++, y, in.u8());
            }
        }
    }
}

// Changes a band of lines, whose first line and height lead the chunk. Each packet skips x ahead,
// then copies or repeats; skipped pixels keep the previous frame's values.
void deltaFli(Reader& in, Canvas& canvas)
{
    int y = in.u16();
    const int lines = in.u16();
    for (int line = 0; line < lines && in.ok(); ++line, ++y) {
        const int packets = in.u8();
        int x = 0;
        for (int p = 0; p < packets && in.ok(); ++p) {
            x += in.u8();
            const int count = in.s8();
            if (count >= 0) {
                for (int i = 0; i < count && in.ok(); ++i)
                    canvas.put(x++, y, in.u8());
            } else {
                const quint8 value = in.u8();
                for (int i = 0; i < -count && in.ok(); ++i)
                    canvas.put(x++, y, value);
            }
        }
    }
}

// Like deltaFli but in pixel pairs, with lead words before each line's packets. Their top two bits
// tell them apart: both set skips lines, the upper alone gives the last pixel, and otherwise the
// word is the packet count and ends the lead. Skipped lines do not count towards lines.
void deltaFlc(Reader& in, Canvas& canvas)
{
    const int lines = in.u16();
    int y = 0;
    for (int line = 0; line < lines && in.ok() && y < canvas.height(); ++line, ++y) {
        int packets = 0;
        bool hasLastPixel = false;
        quint8 lastPixel = 0;
        while (in.ok()) {
            const quint16 word = in.u16();
            // 0xFFFE is -2 as a signed word, so y grows by 2. The limit keeps many skips in a row
            // from running y up without end.
            if ((word & 0xC000) == 0xC000) {
                // A negative count of lines to skip; past the picture nothing more is drawn.
                y = std::min(y - static_cast<qint16>(word), canvas.height());
            } else if ((word & 0xC000) == 0x8000) {
                hasLastPixel = true;
                lastPixel = static_cast<quint8>(word & 0xff);
            } else {
                packets = word;
                break;
            }
        }
        int x = 0;
        for (int p = 0; p < packets && in.ok(); ++p) {
            x += in.u8();
            const int count = in.s8();
            if (count >= 0) {
                for (int i = 0; i < count && in.ok(); ++i) {
                    canvas.put(x++, y, in.u8());
                    canvas.put(x++, y, in.u8());
                }
            } else {
                const quint8 first = in.u8();
                const quint8 second = in.u8();
                for (int i = 0; i < -count && in.ok(); ++i) {
                    canvas.put(x++, y, first);
                    canvas.put(x++, y, second);
                }
            }
        }
        // Written after the packets, so it stands whatever they put in the last column.
        if (hasLastPixel) canvas.put(canvas.width() - 1, y, lastPixel);
    }
}

} // namespace

bool FlcDecoder::open(const QByteArray& data)
{
    *this = FlcDecoder();
    if (data.size() < HeaderSize) return false;
    const quint16 magic = le16(data, 4);
    if (magic != FliMagic && magic != FlcMagic) return false;
    const int frames = le16(data, 6);
    m_width = le16(data, 8);
    m_height = le16(data, 10);
    const int depth = le16(data, 12);
    // The side limit also keeps width * height within an int: 4096 * 4096 = 16777216.
    if (m_width < 1 || m_height < 1 || m_width > MaxSide || m_height > MaxSide
        || (depth != 8 && depth != 0)) {
        m_width = m_height = 0;
        return false;
    }
    // FLC gives milliseconds a frame, FLI seventieths of a second.
    m_delayMs = magic == FlcMagic ? static_cast<int>(std::min<quint32>(le32(data, 16), 60000))
                                  : le16(data, 16) * 1000 / 70;
    if (m_delayMs <= 0) m_delayMs = DefaultDelayMs;

    qsizetype at = HeaderSize;
    if (magic == FlcMagic) {
        const quint32 first = le32(data, 80);
        if (first >= HeaderSize) at = first;
    }
    // The file's own frames of one pass; the ring frame that follows them is
    // not needed, as a new pass decodes again from the first frame.
    while (m_frames.size() < frames && at + ChunkHeaderSize <= data.size()) {
        const quint32 size = le32(data, at);
        const quint16 type = le16(data, at + 4);
        // A size of 0 would leave at where it is and loop forever. One that runs past the end
        // means a cut-off chunk, which is not listed.
        if (size < ChunkHeaderSize || size > static_cast<quint64>(data.size() - at)) break;
        if (type == FrameChunk) m_frames += Span { at, at + static_cast<qsizetype>(size) };
        at += size;
    }
    if (m_frames.isEmpty()) {
        m_width = m_height = 0;
        return false;
    }
    // The spans are offsets into these bytes, and rewind sizes its buffers from the width and
    // height set above.
    m_data = data;
    rewind();
    return true;
}

// Leaves m_failed as it is: a file that asked for too much stays invalid until the next open.
void FlcDecoder::rewind()
{
    m_frame = 0;
    m_pixels.fill(0, m_width * m_height);
    m_palette.fill(qRgb(0, 0, 0), 256);
}

bool FlcDecoder::nextFrame()
{
    if (m_failed || m_frame >= m_frames.size()) return false;
    const Span frame = m_frames[m_frame++];
    if (frame.end - frame.begin < FrameHeaderSize) return true;
    const int chunks = le16(m_data, frame.begin + 6);
    qsizetype at = frame.begin + FrameHeaderSize;
    // A real frame draws its picture a few times at most; a file that asks for
    // more (thousands of clears in one frame) is not played.
    qint64 workLeft = WorkPerFrame * m_width * m_height + MinWorkPerFrame;
    for (int i = 0; i < chunks && at + ChunkHeaderSize <= frame.end; ++i) {
        const quint32 size = le32(m_data, at);
        // A broken chunk ends the frame, but what earlier chunks drew stays and the call still
        // succeeds.
        if (size < ChunkHeaderSize || size > static_cast<quint64>(frame.end - at)) break;
        decodeChunk(
            le16(m_data, at + 4), Span { at + ChunkHeaderSize, at + static_cast<qsizetype>(size) }, workLeft);
        if (workLeft < 0) {
            m_failed = true;
            return false;
        }
        at += size;
    }
    return true;
}

void FlcDecoder::decodeChunk(int type, Span span, qint64& workLeft)
{
    Reader in(m_data, span.begin, span.end);
    Canvas canvas(m_pixels, m_width, m_height, in, workLeft);
    switch (type) {
    case Color256:
    case Color64:
        readPalette(in, m_palette, type == Color64);
        break;
    case Black:
        canvas.clear();
        break;
    case ByteRun:
        byteRun(in, canvas);
        break;
    case FliCopy:
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width && in.ok(); ++x)
                canvas.put(x, y, in.u8());
        break;
    case DeltaFli:
        deltaFli(in, canvas);
        break;
    case DeltaFlc:
        deltaFlc(in, canvas);
        break;
    default:
        break; // postage stamps and the like are not shown
    }
}

QImage FlcDecoder::image() const
{
    if (!isValid()) return {};
    // Wraps m_pixels without copying; the row length is given because the rows lack the 4-byte
    // alignment QImage assumes otherwise. convertToFormat then makes an image with pixels of its
    // own, which later frames do not change.
    QImage indexed(reinterpret_cast<const uchar*>(m_pixels.constData()), m_width, m_height, m_width,
        QImage::Format_Indexed8);
    indexed.setColorTable(m_palette);
    return indexed.convertToFormat(QImage::Format_RGB32);
}
