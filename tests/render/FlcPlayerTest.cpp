/*
 * Assembles FLI and FLC animations from raw chunks and checks how FlcDecoder and FlcPlayer handle
 * them. The helpers nest: put16 and put32 write numbers, chunk and frame wrap data in sized
 * headers, and animationFile puts the file header in front. makeAnimation uses them for five
 * frames whose pixels are worked out by hand and compared after each step. Further tests feed cut,
 * altered and excessively costly files to the decoder, and show that the player ends a file it
 * cannot decode.
 */
#include "render/FlcPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Low byte first. The masks let negative values through as two's complement.
void put16(QByteArray& out, int v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The stored size includes the chunk's own 6-byte header, so a chunk without data has size 6.
QByteArray chunk(int type, const QByteArray& data)
{
    QByteArray out;
    put32(out, 6 + data.size());
    put16(out, type);
    return out + data;
}

// The frame header takes 16 bytes, counted in its size: 4 of size, 2 of mark, 2 of chunk count and
// 8 left zero.
QByteArray frame(const QList<QByteArray>& chunks)
{
    QByteArray body;
    for (const QByteArray& c : chunks)
        body += c;
    QByteArray out;
    put32(out, 16 + body.size());
    put16(out, 0xF1FA);
    put16(out, chunks.size());
    out += QByteArray(8, '\0');
    return out + body;
}

// Takes ints so that bytes above 127 and negative run counts can stand in one list; -8 becomes
// 0xF8.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

QByteArray animationFile(const QList<QByteArray>& frames, int width, int height, bool fli = false)
{
    QByteArray header(128, '\0');
    QByteArray fields;
    put32(fields, 0);
    put16(fields, fli ? 0xAF11 : 0xAF12);
    put16(fields, frames.size());
    put16(fields, width);
    put16(fields, height);
    put16(fields, 8);
    put16(fields, 0);
    put32(fields, fli ? 7 : 50); // 7/70 s for FLI, 50 ms for FLC
    // Overwrites the first 20 bytes in place, so the header keeps its 128 bytes and the frames
    // start right after it.
    header.replace(0, fields.size(), fields);
    QByteArray file = header;
    for (const QByteArray& f : frames)
        file += f;
    return file;
}

// An 8 x 4 animation of five frames, one for each kind of chunk the decoder knows.
QByteArray makeAnimation(bool fli)
{
    QList<QByteArray> frames;
    // The first chunk sets colours 0 to 3 to black, red, green and blue. In the second each line
    // begins with its packet count; a positive count repeats one pixel and a negative one copies
    // that many, so "1, 8, 1" is a line of eight 1s.
    frames += frame({ chunk(4, bytes({ 1, 0, 0, 4, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff })),
        chunk(
            15, bytes({ 1, 8, 1, /**/ 1, -8, 0, 1, 2, 3, 0, 1, 2, 3, /**/ 2, 4, 2, 4, 3, /**/ 1, 8, 0 })) });
    // Skip a line, two pixels at x 2; skip another, a repeated pair and the line's last pixel.
    QByteArray delta;
    // The first word is the number of lines changed. After it, 0xFFFF is -1 and skips a line, and
    // a plain 1 announces one packet: skip 2 columns, then one word holding pixels 3, 3.
    put16(delta, 2);
    put16(delta, 0xFFFF);
    put16(delta, 1);
    delta += bytes({ 2, 1, 3, 3 });
    put16(delta, 0xFFFF);
    // The high bits 10 mark a word whose low byte is the line's last pixel, here 2. The packet
    // after it repeats the pair 1, 2 twice, giving 1 2 1 2 0 0 0 2.
    put16(delta, 0x8002);
    put16(delta, 1);
    delta += bytes({ 0, -2, 1, 2 });
    frames += frame({ chunk(7, delta) });
    QByteArray lc;
    put16(lc, 2);
    put16(lc, 1);
    lc += bytes({ 2, 1, 2, 0, 0, 2, -2, 1 });
    // This palette has six-bit levels and changes colour 1 only: 63 becomes 255 and 32 becomes
    // 130, hence the orange expected from here on.
    frames += frame({ chunk(11, bytes({ 1, 0, 1, 1, 63, 32, 0 })), chunk(12, lc) });
    // The second chunk is no picture data and has to be passed over by its size, leaving the
    // cleared picture.
    frames += frame({ chunk(13, {}), chunk(18, bytes({ 9, 9, 9, 9 })) });
    QByteArray copy;
    for (int i = 0; i < 32; ++i)
        copy += static_cast<char>(i % 4);
    frames += frame({ chunk(16, copy) });
    return animationFile(frames, 8, 4, fli);
}

using Rows = QList<QList<int>>;

// `one` replaces colour 1, for the frames after the palette change.
QList<QRgb> rgb(const Rows& rows, QRgb one = qRgb(255, 0, 0))
{
    const QRgb palette[] = { qRgb(0, 0, 0), one, qRgb(0, 255, 0), qRgb(0, 0, 255) };
    QList<QRgb> out;
    for (const auto& row : rows)
        for (int i : row)
            out += palette[i];
    return out;
}

QList<QRgb> pixels(const QImage& image)
{
    QList<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y);
    return out;
}

class FlcPlayerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& data)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return file.fileName();
    }
};

} // namespace

TEST_F(FlcPlayerTest, DecodesEachChunkKindFrameByFrameAndEndsThePass)
{
    FlcPlayer player;
    int sizeEvents = 0, ends = 0;
    QObject::connect(&player, &FlcPlayer::SizeChanged, [&] { ++sizeEvents; });
    QObject::connect(&player, &FlcPlayer::End, [&] { ++ends; });
    player.setFileName(write("ad.flc", makeAnimation(false)));
    EXPECT_EQ(player.size(), QSize(8, 4));
    EXPECT_EQ(sizeEvents, 1);
    EXPECT_EQ(player.FrameCount(), 5);
    EXPECT_EQ(player.Run(), 0);

    const QList<QList<QRgb>> expected = {
        rgb({ { 1, 1, 1, 1, 1, 1, 1, 1 }, { 0, 1, 2, 3, 0, 1, 2, 3 }, { 2, 2, 2, 2, 3, 3, 3, 3 },
            { 0, 0, 0, 0, 0, 0, 0, 0 } }),
        rgb({ { 1, 1, 1, 1, 1, 1, 1, 1 }, { 0, 1, 3, 3, 0, 1, 2, 3 }, { 2, 2, 2, 2, 3, 3, 3, 3 },
            { 1, 2, 1, 2, 0, 0, 0, 2 } }),
        rgb({ { 1, 1, 1, 1, 1, 1, 1, 1 }, { 0, 1, 3, 3, 0, 1, 2, 3 }, { 2, 0, 0, 2, 3, 1, 1, 3 },
                { 1, 2, 1, 2, 0, 0, 0, 2 } },
            qRgb(255, 130, 0)),
        rgb({ { 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 0, 0 },
            { 0, 0, 0, 0, 0, 0, 0, 0 } }),
        rgb({ { 0, 1, 2, 3, 0, 1, 2, 3 }, { 0, 1, 2, 3, 0, 1, 2, 3 }, { 0, 1, 2, 3, 0, 1, 2, 3 },
                { 0, 1, 2, 3, 0, 1, 2, 3 } },
            qRgb(255, 130, 0)),
    };
    EXPECT_EQ(pixels(player.CurrentPicture()), expected[0]);
    player.setRun(1);
    EXPECT_EQ(player.findChild<QTimer*>()->interval(), 50);
    // End must come with the step that shows the fifth frame, not earlier, so the count is still 0
    // before each step.
    for (int f = 1; f < 5; ++f) {
        SCOPED_TRACE(f + 1);
        EXPECT_EQ(ends, 0);
        player.advanceFrame();
        EXPECT_EQ(player.FrameNum(), f + 1);
        EXPECT_EQ(pixels(player.CurrentPicture()), expected[f]);
    }
    EXPECT_EQ(ends, 1);
    player.advanceFrame(); // still running: the next pass starts afresh
    EXPECT_EQ(player.FrameNum(), 1);
    // Colour 1 is red again, because the first frame brings its own palette.
    EXPECT_EQ(pixels(player.CurrentPicture()), expected[0]);
    player.setRun(0);
    EXPECT_FALSE(player.findChild<QTimer*>()->isActive());
}

TEST_F(FlcPlayerTest, FliTimingAndAutoPlay)
{
    FlcPlayer player;
    player.setAutoPlay(true);
    player.setFileName(write("old.fli", makeAnimation(true)));
    EXPECT_EQ(player.Run(), 1);
    // The file says 7 ticks of 1/70 s, which is 100 ms.
    EXPECT_EQ(player.findChild<QTimer*>()->interval(), 100);
    player.advanceFrame();
    EXPECT_EQ(player.FrameNum(), 2);
}

TEST_F(FlcPlayerTest, TruncatedOrCorruptFilesNeverCrash)
{
    const QByteArray good = makeAnimation(false);
    // Cuts the file at each possible length. The result of open is ignored on purpose: nextFrame
    // has to cope with a file that did not open.
    for (qsizetype length = 0; length < good.size(); ++length) {
        FlcDecoder decoder;
        decoder.open(good.left(length));
        while (decoder.nextFrame())
            decoder.image();
    }
    for (qsizetype at = 0; at < good.size(); ++at) {
        // These values turn a byte into -1, -128, 127 or 0 when read as signed, the extremes for
        // counts and skips.
        for (char value : { char(0xff), char(0x80), char(0x7f), char(0) }) {
            QByteArray bad = good;
            bad[at] = value;
            FlcDecoder decoder;
            if (!decoder.open(bad)) continue;
            // The second pass starts from whatever the damaged first pass left behind, which tests
            // rewind as well.
            for (int pass = 0; pass < 2; ++pass) {
                while (decoder.nextFrame())
                    decoder.image();
                decoder.rewind();
            }
        }
    }

    // A player given a file it cannot play reports the end at once when run.
    FlcPlayer player;
    int ends = 0;
    QObject::connect(&player, &FlcPlayer::End, [&] { ++ends; });
    // 140 bytes hold the 128-byte header and 12 of the first frame's 16 header bytes, so no frame
    // can be read.
    player.setFileName(write("cut.flc", good.left(140)));
    EXPECT_EQ(player.FrameCount(), 0);
    EXPECT_TRUE(player.CurrentPicture().isNull());
    player.setRun(1);
    player.advanceFrame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.Run(), 0);
}

TEST_F(FlcPlayerTest, AFrameAskingForEndlessDrawingFailsTheFile)
{
    // Five thousand clears of a 1024 x 1024 picture in one frame of 30 KB.
    QList<QByteArray> clears;
    for (int i = 0; i < 5000; ++i)
        clears += chunk(13, {});
    // The clears would write 5000 x 1,048,576 pixels, over five billion, though the frame takes
    // 30,016 bytes. The light first frame lets the file open.
    const QByteArray heavy = animationFile({ frame({ chunk(13, {}) }), frame(clears) }, 1024, 1024);
    FlcDecoder decoder;
    ASSERT_TRUE(decoder.open(heavy));
    EXPECT_TRUE(decoder.nextFrame());
    // Refusing the frame invalidates the whole decoder, so the picture of the good first frame is
    // gone too.
    EXPECT_FALSE(decoder.nextFrame());
    EXPECT_FALSE(decoder.isValid());
    EXPECT_TRUE(decoder.image().isNull());

    // The player ends the file as one it cannot play.
    FlcPlayer player;
    int ends = 0;
    QObject::connect(&player, &FlcPlayer::End, [&] { ++ends; });
    player.setFileName(write("heavy.flc", heavy));
    player.setRun(1);
    player.advanceFrame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(player.CurrentPicture().isNull());
}

TEST_F(FlcPlayerTest, LineSkipsBeyondThePictureDrawNothing)
{
    // A delta line that skips 16384 lines 140,000 times, then draws a pixel.
    QByteArray delta;
    put16(delta, 1);
    // 0xC000 is -16384 as a signed word. The skips add up to 2,293,760,000 lines, more than a
    // signed 32-bit sum can hold, so a wrapped line number could land anywhere.
    for (int i = 0; i < 140000; ++i)
        put16(delta, 0xC000);
    put16(delta, 1);
    delta += bytes({ 0, 1, 1, 1 });
    const QByteArray skipping = animationFile({ frame({ chunk(13, {}) }), frame({ chunk(7, delta) }) }, 8, 4);
    FlcDecoder decoder;
    ASSERT_TRUE(decoder.open(skipping));
    decoder.nextFrame();
    const QImage before = decoder.image();
    // Unlike the costly frame above, this one is accepted: its pixels fall below the picture and
    // are dropped, and the file stays playable.
    EXPECT_TRUE(decoder.nextFrame());
    EXPECT_TRUE(decoder.isValid());
    EXPECT_EQ(decoder.image(), before);
}
