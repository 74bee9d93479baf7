/*
 * Walks the block structure of a GIF without unpacking picture data, counting the frames and
 * adding up their decoded size. Blocks is a cursor that is moved over the header, then over each
 * extension and image block, until a trailer, an unknown byte or the end. Data cut off after the
 * header needs no special case, as byte() yields the trailer once the end is reached.
 */
#include "render/GifLayout.h"

#include <algorithm>

namespace {

constexpr char ExtensionBlock = 0x21;
constexpr char ImageBlock = 0x2C;
constexpr char Trailer = 0x3B;

class Blocks {
public:
    explicit Blocks(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    char byte() { return atEnd() ? Trailer : m_bytes[m_at++]; }
    int le16()
    {
        const int low = quint8(byte());
        return low | (quint8(byte()) << 8);
    }
    // May go past the end; atEnd allows for that.
    void skip(qsizetype count) { m_at += count; }
    // A colour table follows when the flags' top bit is set.
    void skipColourTable(quint8 flags)
    {
        // Three bytes an entry: low bits of 7 give 2 << 7 = 256 entries, so 768 bytes.
        if (flags & 0x80) skip(3 * (qsizetype(2) << (flags & 7)));
    }
    // Data sub-blocks, each led by its length, up to the empty one.
    void skipSubBlocks()
    {
        while (!atEnd())
            if (const quint8 length = quint8(byte()); length == 0)
                return;
            else
                skip(length);
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

}

GifLayout GifLayout::of(const QByteArray& bytes)
{
    GifLayout layout;
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) return layout;
    Blocks blocks(bytes);
    blocks.skip(6);
    const int width = blocks.le16();
    const int height = blocks.le16();
    const quint8 flags = quint8(blocks.byte());
    blocks.skip(2); // background colour, aspect
    if (blocks.atEnd()) return layout;
    layout.isGif = true;
    blocks.skipColourTable(flags);
    while (!blocks.atEnd()) {
        const char block = blocks.byte();
        if (block == ExtensionBlock) {
            blocks.byte(); // its label
            blocks.skipSubBlocks();
        } else if (block == ImageBlock) {
            const int left = blocks.le16();
            const int top = blocks.le16();
            const int frameWidth = blocks.le16();
            const int frameHeight = blocks.le16();
            blocks.skipColourTable(quint8(blocks.byte()));
            blocks.byte(); // LZW code size
            blocks.skipSubBlocks();
            ++layout.frames;
            // A frame 20 wide at left 90 on a 100x50 screen counts 110 * 50 = 5500 if it is no
            // taller. The product needs 64 bits, as two 16-bit sides can exceed an int.
            layout.pixels += qint64(std::max(width, left + frameWidth)) * std::max(height, top + frameHeight);
        } else {
            break; // the trailer, or bytes no reader goes past
        }
    }
    return layout;
}
