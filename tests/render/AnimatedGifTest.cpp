#include "render/AnimatedGif.h"

#include "platform/RuntimeError.h"
#include "support/GifFile.h"
#include "support/LoggedLines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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

// A GIF whose header claims a picture no reader allocates: reported once with
// its path and one error 999; loaded again unchanged it leaves the control
// empty without another, and once put right it loads.
TEST(AnimatedGif, ADamagedFileIsReportedOnceAndThenLeftOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lying.gif");
    QByteArray lying = makeGif(4, 4, { QList<quint8>(16, 1) }, { qRgb(0, 0, 0), qRgb(255, 0, 0) }, 3, 1);
    lying[6] = lying[7] = lying[8] = lying[9] = char(0xff); // a 65535 x 65535 screen
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lying);
    file.close();

    const LoggedLines log;
    AnimatedGif gif;
    int raised = 0;
    for (int load = 0; load < 12; ++load) {
        try {
            gif.LoadFile(path);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::PictureLoad);
            ++raised;
        }
        EXPECT_EQ(gif.FrameCount(), 0);
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log.with(path).size(), 1) << log.all().join('\n').toStdString();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeGif(4, 4, { QList<quint8>(16, 1) }, { qRgb(0, 0, 0), qRgb(255, 0, 0) }, 3, 1) + "\n");
    file.close();
    gif.LoadFile(path);
    EXPECT_EQ(gif.FrameCount(), 1);
}

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

// A few bytes may claim gigabytes of frames (each decoded as large as the
// union of the screen and its own rectangle): a GIF whose frames together
// take more than a GIF may is refused before a frame is decoded, logged
// once; the next one of the group loads.
TEST(AnimatedGif, FramesBeyondWhatAGifMayTakeAreRefusedUnread)
{
    QTemporaryDir dir;
    const QList<QRgb> palette = { qRgb(0, 0, 0), qRgb(255, 0, 0) };
    const QByteArray good = makeGif(4, 4, QList<QList<quint8>>(8, QList<quint8>(16, 1)), palette, 3, 1);
    QByteArray wideScreen = good;
    wideScreen[6] = wideScreen[7] = char(0xff);
    wideScreen[8] = 64; // 65535 x 64, eight times
    QByteArray farFrame = good;
    const qsizetype image = farFrame.indexOf(char(0x2C));
    for (int at = 1; at <= 4; ++at)
        farFrame[image + at] = char(0x7f); // the first frame at 32639, 32639
    writeFile(dir.filePath("wide.gif"), wideScreen);
    writeFile(dir.filePath("far.gif"), farFrame);
    writeFile(dir.filePath("good.gif"), good);

    const LoggedLines log;
    AnimatedGif gif;
    for (const char* name : { "wide.gif", "far.gif" }) {
        for (int load = 0; load < 3; ++load) {
            try {
                gif.LoadFile(dir.filePath(name));
                EXPECT_GT(load, 0) << name;
            } catch (const RuntimeError& e) {
                EXPECT_EQ(load, 0) << name;
                EXPECT_EQ(e.number(), Err::PictureLoad);
            }
            EXPECT_EQ(gif.FrameCount(), 0);
        }
        EXPECT_EQ(log.with(dir.filePath(name)).size(), 1) << log.all().join('\n').toStdString();
    }
    gif.LoadFile(dir.filePath("good.gif"));
    EXPECT_EQ(gif.FrameCount(), 8);
    for (int step = 0; step < 20; ++step)
        gif.advanceFrame();
    EXPECT_EQ(gif.FrameNum(), 5);
    EXPECT_EQ(gif.CurrentPicture().pixel(0, 0), qRgb(255, 0, 0));
}

// Damage is remembered by content: a file put right with the same size and
// time of change is read again.
TEST(AnimatedGif, ADamagedFilePutRightWithTheSameSizeAndTimeLoads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.gif");
    const QByteArray good = makeGif(4, 4, { QList<quint8>(16, 1) }, { qRgb(0, 0, 0), qRgb(255, 0, 0) }, 3, 1);
    QByteArray damaged = good;
    damaged.replace(0, 3, "XYZ");
    writeFile(path, damaged);
    const QDateTime changed = QFileInfo(path).lastModified();
    AnimatedGif gif;
    EXPECT_THROW(gif.LoadFile(path), RuntimeError);
    writeFile(path, good);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(QFileInfo(path).lastModified(), changed);
    gif.LoadFile(path);
    EXPECT_EQ(gif.FrameCount(), 1);
}
