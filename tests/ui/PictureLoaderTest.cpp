#include "ui/PictureLoader.h"

#include "common/TempDrives.h"
#include "platform/RuntimeError.h"
#include "support/LoggedLines.h"
#include "support/LyingPicture.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

constexpr quint32 Blue = 0xFF0000; // 0x00BBGGRR

struct PictureLoader : testing::Test {
    TempDrives drives;

    // A red picture of w x h saved as C:\<name>.
    QString redPicture(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(drives.drive('C') + "/" + name);
        return "C:\\" + name;
    }

    static bool isRed(const QImage& image, int x, int y)
    {
        return image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).blue() < 50;
    }
    static bool isBlue(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 255); }
};

}

TEST_F(PictureLoader, FitKeepsTheAspectFromTheTopLeftCorner)
{
    qint32 w = 200, h = 200;
    const QImage wide
        = modGDIPlusResize::LoadPictureResized(redPicture("wide.png", 400, 100), w, h, Blue, true);
    ASSERT_EQ(wide.size(), QSize(200, 200));
    EXPECT_TRUE(isRed(wide, 100, 0) && isRed(wide, 199, 49) && isRed(wide, 0, 48));
    EXPECT_TRUE(isBlue(wide, 0, 51) && isBlue(wide, 199, 199));

    const QImage tall
        = modGDIPlusResize::LoadPictureResized(redPicture("tall.png", 100, 400), w, h, Blue, true);
    EXPECT_TRUE(isRed(tall, 0, 199) && isRed(tall, 48, 100));
    EXPECT_TRUE(isBlue(tall, 51, 0) && isBlue(tall, 199, 199));

    // Equal aspects fill the whole picture.
    const QImage same
        = modGDIPlusResize::LoadPictureResized(redPicture("same.png", 50, 50), w, h, Blue, true);
    EXPECT_TRUE(isRed(same, 199, 199));
}

TEST_F(PictureLoader, StretchFillsAndMinusOneTakesTheFileSize)
{
    qint32 w = 300, h = 100;
    const QImage stretched
        = modGDIPlusResize::LoadPictureResized(redPicture("s.png", 40, 40), w, h, Blue, false);
    EXPECT_EQ(stretched.size(), QSize(300, 100));
    EXPECT_TRUE(isRed(stretched, 0, 0) && isRed(stretched, 299, 99));

    w = -1;
    h = 300;
    const QImage own
        = modGDIPlusResize::LoadPictureResized(redPicture("own.jpg", 640, 480), w, h, Blue, false);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(own.size(), QSize(640, 480));
}

TEST_F(PictureLoader, TransparencyShowsTheBackgroundAndTgaLoads)
{
    QImage border(20, 20, QImage::Format_ARGB32);
    border.fill(Qt::transparent);
    QPainter(&border).fillRect(5, 5, 10, 10, Qt::red);
    border.save(drives.drive('C') + "/border.png");
    qint32 w = -1, h = -1;
    const QImage loaded = modGDIPlusResize::LoadPictureResized("C:\\BORDER.PNG", w, h, 0xFFFFFF, false);
    EXPECT_FALSE(loaded.hasAlphaChannel());
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded.pixel(10, 10), qRgb(255, 0, 0));

    // An uncompressed 24-bit TGA of 2 x 1 green pixels, with the version 2 footer.
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    tga += QByteArray::fromHex("00ff0000ff00");
    tga += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    TempDrives::writeFile(drives.drive('C') + "/bar.tga", tga);
    w = h = -1;
    const QImage fromTga = modGDIPlusResize::LoadPictureResized("C:\\bar.tga", w, h, 0, false);
    EXPECT_EQ(QSize(w, h), QSize(2, 1));
    EXPECT_EQ(fromTga.pixel(1, 0), qRgb(0, 255, 0));
}

TEST_F(PictureLoader, UnreadableFileRaises999AndKeepsTheSizes)
{
    TempDrives::writeFile(drives.drive('C') + "/broken.png", "not a picture");
    for (const QString& path :
        { QString("C:\\missing.png"), QString("C:\\broken.png"), QString("Q:\\x.png") }) {
        qint32 w = -1, h = 300;
        try {
            modGDIPlusResize::LoadPictureResized(path, w, h, 0, true);
            FAIL() << path.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 999);
            EXPECT_EQ(e.text(), "Error loading picture " + path);
        }
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, 300);
    }
}

// A picture whose header lies about its size is no picture: error 999 as for
// any unreadable one, and a line naming the file in the log, once.
TEST_F(PictureLoader, APictureWhoseHeaderLiesAboutItsSizeIsLoggedOnce)
{
    const QByteArray png = lyingPng();
    TempDrives::writeFile(drives.drive('C') + "/lying.png", png);
    const LoggedLines log;
    for (int load = 0; load < 3; ++load) {
        qint32 w = -1, h = -1;
        try {
            modGDIPlusResize::LoadPictureResized("C:\\lying.png", w, h, 0, true);
            FAIL();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 999);
        }
    }
    EXPECT_EQ(log.with("C:\\lying.png").size(), 1) << log.all().join('\n').toStdString();
}

// A picture whose header claims more pixels than its bytes can hold is
// refused before it is decoded (Qt's TGA reader reads such a file past its
// end one pixel at a time, for a minute): error 999 and one line naming it.
TEST_F(PictureLoader, APictureClaimingMorePixelsThanItsBytesHoldIsRefusedUnread)
{
    const auto tga = [](int type, int width, int height, int bytes) {
        QByteArray file(bytes, '\x11');
        file.replace(0, 18, QByteArray(18, '\0'));
        file[2] = char(type);
        qToLittleEndian<quint16>(quint16(width), file.data() + 12);
        qToLittleEndian<quint16>(quint16(height), file.data() + 14);
        file[16] = 24;
        return file;
    };
    const QByteArray png = lyingPng(8000); // 8000 x 8000 in a few hundred bytes
    const std::pair<const char*, QByteArray> files[] = {
        { "raw.tga", tga(2, 65286, 255, 50) },
        { "runs.tga", tga(10, 22573, 70, 56) },
        { "packed.png", png },
        // 36 bytes announcing an ID and a colour map they do not hold, and 0 x 452 pixels.
        { "short.tga",
            QByteArray::fromHex("7e01024cadffff006e0000000000c401180054525545564953494f4e2d5846494c452e00") },
    };
    for (const auto& [name, bytes] : files)
        TempDrives::writeFile(drives.drive('C') + "/" + name, bytes);
    const LoggedLines log;
    for (const auto& [name, bytes] : files) {
        const QString path = QStringLiteral("C:\\") + name;
        for (int load = 0; load < 2; ++load) {
            qint32 w = -1, h = -1;
            EXPECT_THROW(modGDIPlusResize::LoadPictureResized(path, w, h, 0, true), RuntimeError) << name;
        }
        EXPECT_EQ(log.with(path).size(), 1) << log.all().join('\n').toStdString();
    }
    EXPECT_TRUE(log.with("Rejecting").isEmpty()) << log.all().join('\n').toStdString();
}
