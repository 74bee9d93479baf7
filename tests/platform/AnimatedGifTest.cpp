#include "platform/AnimatedGif.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Qt reads GIFs but cannot write them, so the test writes its own: a
// 128-colour palette and 8-bit LZW codes, each pixel a literal code and a
// clear code often enough that the code width never grows.
QByteArray makeGif(int width, int height, const QList<QList<quint8>>& frames, const QList<QRgb>& palette,
    int transparentIndex, int delayCs)
{
    QByteArray gif("GIF89a");
    auto u16 = [&](int v) {
        gif += static_cast<char>(v & 0xff);
        gif += static_cast<char>((v >> 8) & 0xff);
    };
    u16(width);
    u16(height);
    gif += char(0xf6); // global table of 128 colours
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif += static_cast<char>(qRed(c));
        gif += static_cast<char>(qGreen(c));
        gif += static_cast<char>(qBlue(c));
    }
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QList<quint8>& pixels : frames) {
        gif += QByteArray("\x21\xf9\x04", 3);
        gif += static_cast<char>((1 << 2) | (transparentIndex >= 0 ? 1 : 0));
        u16(delayCs);
        gif += static_cast<char>(std::max(0, transparentIndex));
        gif += char(0);
        gif += char(0x2c);
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        gif += char(0);
        gif += char(7); // minimum code size: clear 128, end 129
        QByteArray codes;
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            if (i % 100 == 0) codes += char(128);
            codes += static_cast<char>(pixels[i]);
        }
        codes += char(129);
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif += static_cast<char>(block.size());
            gif += block;
        }
        gif += char(0);
    }
    gif += char(0x3b);
    return gif;
}

constexpr int Key = 16 | (16 << 16); // RGB(16,0,16)

} // namespace

TEST(AnimatedGif, PlaysThreeFramesWithKeyedPicturesAndOneEventEach)
{
    QTemporaryDir dir;
    const QList<QRgb> palette = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(1, 2, 3) };
    // Frame 1 is red with a transparent right half; frames 2 and 3 are green and blue.
    QList<quint8> first;
    for (int i = 0; i < 16; ++i)
        first += (i % 4) < 2 ? 0 : 3;
    const QString path = dir.filePath("three.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeGif(4, 4, { first, QList<quint8>(16, 1), QList<quint8>(16, 2) }, palette, 3, 1));
    file.close();

    AnimatedGif gif;
    gif.setBackColor(Key);
    gif.LoadFile(path);
    EXPECT_EQ(gif.FrameCount(), 3);
    EXPECT_EQ(gif.FrameNum(), 1);
    EXPECT_EQ(gif.size(), QSize(4, 4));
    const QImage one = gif.CurrentPicture();
    EXPECT_EQ(one.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(one.pixel(3, 3), qRgb(16, 0, 16));
    EXPECT_EQ(gif.FramePicture(3).pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(gif.FrameNum(), 1); // reading a picture does not move the animation

    QList<std::pair<int, QRgb>> events;
    QObject::connect(&gif, &AnimatedGif::FrameChanged, [&](int frame) {
        events += { frame, gif.CurrentPicture().pixel(0, 0) };
    });
    gif.Play();
    EXPECT_EQ(gif.findChild<QTimer*>()->interval(), 100); // 1/100 s is below what is honoured
    for (int i = 0; i < 3; ++i)
        gif.advanceFrame();
    const QList<std::pair<int, QRgb>> expected
        = { { 2, qRgb(0, 255, 0) }, { 3, qRgb(0, 0, 255) }, { 1, qRgb(255, 0, 0) } };
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(gif.findChild<QTimer*>()->isActive());

    gif.Stop();
    EXPECT_FALSE(gif.Playing());
    gif.setFrameNum(2);
    EXPECT_EQ(gif.CurrentPicture().pixel(2, 2), qRgb(0, 255, 0));
    gif.setFrameNum(9);
    EXPECT_EQ(gif.FrameNum(), 2);
}

TEST(AnimatedGif, MissingOrBrokenFilesRaiseTheirErrors)
{
    QTemporaryDir dir;
    AnimatedGif gif;
    try {
        gif.LoadFile(dir.filePath("none.gif"));
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::FileNotFound);
    }
    QFile broken(dir.filePath("broken.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("GIF89a\x04\x00");
    broken.close();
    try {
        gif.LoadFile(broken.fileName());
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::PictureLoad);
    }
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_TRUE(gif.CurrentPicture().isNull());
    gif.Play();
    gif.advanceFrame();
    EXPECT_FALSE(gif.Playing());
}
