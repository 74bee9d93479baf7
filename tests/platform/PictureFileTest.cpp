#include "platform/PictureFile.h"

#include "platform/BoundedRead.h"
#include "platform/Log.h"
#include "support/LoggedLines.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// The time this thread has spent, in milliseconds: what a read costs the
// program, whatever else the machine runs meanwhile.
double threadMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

constexpr double MostReadMs = 50;

// 36 bytes: an ID of 126 bytes and a colour map of 65,535 entries announced,
// 0 x 452 pixels, and a TGA footer.
const QByteArray ShortTga
    = QByteArray::fromHex("7e01024cadffff006e0000000000c401180054525545564953494f4e2d5846494c452e00");

QImage sample()
{
    QImage picture(16, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(2, 2, 9, 4, QColor(200, 30, 60));
    return picture;
}

QByteArray saved(const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sample().save(&buffer, format);
    return bytes;
}

// An uncompressed 24-bit TGA of `width` x `height` pixels with its footer.
QByteArray tga(int width = 16, int height = 8)
{
    QByteArray file(18, '\0');
    file[2] = 2;
    qToLittleEndian<quint16>(quint16(width), file.data() + 12);
    qToLittleEndian<quint16>(quint16(height), file.data() + 14);
    file[16] = 24;
    return file + QByteArray(width * height * 3, '\x40') + QByteArray(8, '\0')
        + QByteArray("TRUEVISION-XFILE.", 18);
}

// A GIF of 16 x 8 pixels, one colour table of two entries.
const QByteArray Gif
    = QByteArray::fromHex("47494638396110000800800000ff000000000021f90401000000002c0000000010000800"
                          "00020e8c8fa9cbed0fa39cb4da8bb3de050a003b");

// How the diagnostic log names a damaged file.
QString logged(const char* name) { return QStringLiteral("Damaged file ") + name + " -"; }

struct Sample {
    const char* format;
    QByteArray bytes;
    qsizetype headerBytes; // what comes before the pixels
};

// A picture of every format pictures are shown in.
QList<Sample> shownSamples()
{
    const QByteArray bmp = saved("bmp");
    return { { "bmp", bmp, qFromLittleEndian<qint32>(bmp.constData() + 10) }, { "gif", Gif, 13 + 3 * 2 },
        { "jpg", saved("jpg"), 0 }, { "png", saved("png"), 33 }, { "tga", tga(), 18 },
        { "tif", saved("tif"), 0 }, { "ico", saved("ico"), 6 + 16 } };
}

class PictureFiles : public testing::Test {
protected:
    // Writes `bytes` as `name` and reads it; the thread's time it took in `ms`.
    QImage read(const QString& name, const QByteArray& bytes, double* ms = nullptr)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const double before = threadMs();
        QImage image = PictureFile::read(path, name, logPlatform());
        if (ms) *ms = threadMs() - before;
        return image;
    }

    QTemporaryDir dir;
};

}

TEST_F(PictureFiles, EveryFormatPicturesComeInIsReadByContentWhateverItsName)
{
    for (const Sample& s : shownSamples()) {
        for (const QString& name :
            { QStringLiteral("logo.") + s.format, QStringLiteral("logo.png"), QStringLiteral("logo") }) {
            const QImage image = read(name, s.bytes);
            ASSERT_EQ(image.size(), QSize(16, 8)) << s.format << " as " << name.toStdString();
        }
    }
    const QImage logo = read("logo.bmp", saved("bmp"));
    EXPECT_EQ(logo.pixelColor(5, 3), QColor(200, 30, 60));
}

// Whatever its name says, the 36-byte TGA is refused at once, and so is any
// file shorter than its header says comes before its pixels, in every format
// whose header says so; each is logged once by name.
TEST_F(PictureFiles, AFileShorterThanItsHeaderSaysIsRefusedAtOnce)
{
    const auto with = [](QByteArray bytes, qsizetype at, const QByteArray& value) {
        bytes.replace(at, value.size(), value);
        return bytes;
    };
    const auto le16 = [](quint16 value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto le32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray bmp = saved("bmp");
    const QByteArray ico = saved("ico");
    const QByteArray png = saved("png");
    const std::pair<const char*, QByteArray> files[] = {
        { "short.tga", ShortTga },
        { "short.png", ShortTga },
        { "short", ShortTga },
        // An ID longer than the file.
        { "id.tga", with(tga(2, 1), 0, QByteArray(1, '\xff')) },
        // A colour map of 24-bit entries that the file does not hold.
        { "map.tga", with(with(tga(), 1, "\x01"), 5, le16(4000) + "\x18") },
        // One the file holds, but not as Qt's reader counts it: the entry size with the x origin.
        { "origin.tga", with(with(with(tga(), 1, "\x01"), 5, le16(2) + "\x18"), 8, "\x6e") },
        { "offset.bmp", with(bmp, 10, le32(quint32(bmp.size()) + 1)) },
        { "info.bmp", with(bmp, 14, le32(quint32(bmp.size()))) },
        { "table.gif", with(Gif, 10, "\x87") },
        { "directory.ico", with(ico, 4, le16(4000)) },
        { "header.png", png.left(32) },
    };
    const LoggedLines log;
    for (const auto& [name, bytes] : files) {
        double ms = 0;
        EXPECT_TRUE(read(name, bytes, &ms).isNull()) << name;
        EXPECT_LT(ms, MostReadMs) << name;
        read(name, bytes);
        EXPECT_EQ(log.with(logged(name)).size(), 1) << name << "\n" << log.all().join('\n').toStdString();
    }
    EXPECT_FALSE(log.with("before the pixels").isEmpty()) << log.all().join('\n').toStdString();
}

// Pictures in other formats are refused unread, however their name reads; and
// so is a file larger than any picture, or one that claims no pixels.
TEST_F(PictureFiles, OtherFormatsAndFilesNoPictureIsAreRefused)
{
    QByteArray noPixels = tga();
    noPixels[12] = 0;
    const std::pair<const char*, QByteArray> files[] = {
        { "logo.png", saved("icns") },
        { "logo.webp", saved("webp") },
        { "logo.xpm", saved("xpm") },
        { "none.tga", noPixels },
    };
    const LoggedLines log;
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(read(name, bytes).isNull()) << name;
        EXPECT_EQ(log.with(logged(name)).size(), 1) << name;
    }
    QFile huge(dir.filePath("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(saved("bmp"));
    ASSERT_TRUE(huge.resize(BoundedRead::PictureLimit + 1));
    huge.close();
    EXPECT_TRUE(PictureFile::read(huge.fileName(), "huge.bmp", logPlatform()).isNull());
    EXPECT_EQ(log.with("larger than a picture may be").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(PictureFile::read(dir.filePath("missing.png"), "missing.png", logPlatform()).isNull());
}

// The picture fuzzing: every picture of every format, and the 36-byte TGA,
// cut short at every length, with each of its first bytes set to the values
// that end loops and sizes, and with a few bytes changed at random, is read
// or refused at once; a file cut before its pixels is refused.
TEST_F(PictureFiles, DamagedPicturesOfEveryFormatAreReadOrRefusedAtOnce)
{
    QList<Sample> samples = shownSamples();
    samples << Sample { "tga", ShortTga, 18 + 126 } << Sample { "icns", saved("icns"), 0 }
            << Sample { "webp", saved("webp"), 0 };
    QRandomGenerator random(59);
    for (const Sample& s : samples) {
        QList<QByteArray> cases;
        for (qsizetype n = 0; n < s.bytes.size();
             n += n < 64 ? 1 : std::max<qsizetype>(1, s.bytes.size() / 64))
            cases << s.bytes.left(n);
        for (qsizetype at = 0; at < std::min<qsizetype>(32, s.bytes.size()); ++at)
            for (const char value : { '\0', '\x01', '\x7f', '\x80', '\xff' }) {
                QByteArray changed = s.bytes;
                changed[at] = value;
                cases << changed;
            }
        for (int n = 0; n < 150; ++n) {
            QByteArray changed = s.bytes;
            for (int flips = 1 + n % 4; flips > 0; --flips)
                changed[random.bounded(int(changed.size()))] = char(random.bounded(256));
            cases << changed;
        }
        double slowest = 0;
        qsizetype slowestCase = 0;
        for (qsizetype i = 0; i < cases.size(); ++i) {
            double ms = 0;
            const QImage image = read(QStringLiteral("fuzzed.") + s.format, cases[i], &ms);
            if (ms > slowest) {
                slowest = ms;
                slowestCase = i;
            }
            if (cases[i].size() < s.headerBytes && s.bytes.startsWith(cases[i])) {
                EXPECT_TRUE(image.isNull()) << s.format << " cut at " << cases[i].size();
            }
        }
        EXPECT_LT(slowest, MostReadMs)
            << s.format << ", " << cases[slowestCase].toHex().left(128).constData();
    }
}
