#include "LoudClips.h"
#include "loudness/LoudnessCache.h"
#include "loudness/LoudnessMeasurer.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

const ClipLoudness Loud { ClipLoudness::Kind::Measured, -9.25, 4.5, -0.75 };
const ClipLoudness Quiet { ClipLoudness::Kind::Measured, -30.5, 2, -12 };
const FileStamp Stamp { 1234, 1700000000123 };

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}

TEST(LoudnessCache, KeepsEachRangeOfEachFileAsItStoodAndReadsBackWhatItWrote)
{
    LoudnessCache cache;
    cache.store("/clips/a.mp4", Stamp, 0, 0, Loud);
    cache.store("/clips/a.mp4", Stamp, 10, 20, Quiet);
    cache.store("/clips/with\ttab and\nline.mp4", Stamp, 0, 0, { ClipLoudness::Kind::Silent });
    cache.store("/clips/broken.mp4", { 9, 9 }, 0, 0, { ClipLoudness::Kind::Undecodable });
    cache.store("/clips/hot.mp4", Stamp, 0, 0, { ClipLoudness::Kind::Measured, -24.5, 6, 2.5, 3.25 });
    EXPECT_EQ(cache.size(), 5);
    EXPECT_EQ(cache.find("/clips/hot.mp4", Stamp, 0, 0)->limiterLift, 3.25);

    EXPECT_EQ(cache.find("/clips/a.mp4", Stamp, 0, 0), Loud);
    EXPECT_EQ(cache.find("/clips/a.mp4", Stamp, 10, 20), Quiet);
    EXPECT_FALSE(cache.find("/clips/a.mp4", Stamp, 10, 0));
    EXPECT_FALSE(cache.find("/clips/a.mp4", { 1234, 1700000000124 }, 0, 0)) << "a file touched since";
    EXPECT_FALSE(cache.find("/clips/a.mp4", { 1235, 1700000000123 }, 0, 0)) << "a file of another size";
    // A resumed entry stands with its range; a range never measured with the whole file.
    EXPECT_EQ(cache.bestFor("/clips/a.mp4", Stamp, 14, 20), Quiet);
    EXPECT_EQ(cache.bestFor("/clips/a.mp4", Stamp, 5, 30), Loud);

    const LoudnessCache back = LoudnessCache::fromText(cache.text());
    EXPECT_EQ(back, cache);
    EXPECT_EQ(back.text(), cache.text());

    // The file changed: what was measured of it before goes.
    cache.store("/clips/a.mp4", { 99, 1 }, 0, 0, Quiet);
    EXPECT_FALSE(cache.find("/clips/a.mp4", Stamp, 10, 20));
    EXPECT_EQ(cache.size(), 4);
}

// A range is compared as it is kept, to the millisecond: one on a half
// millisecond replaces its own record, and what is kept reads back as it was.
TEST(LoudnessCache, ARangeIsComparedAsItIsKept)
{
    LoudnessCache cache;
    cache.store("/clips/a.mp4", Stamp, 1.0005, 2.0015, Loud);
    cache.store("/clips/a.mp4", Stamp, 1.0005, 2.0015, Quiet);
    cache.store("/clips/a.mp4", Stamp, 0, 0, { ClipLoudness::Kind::Measured, -9.25049, 4.50051, -0.7504 });
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.find("/clips/a.mp4", Stamp, 1.0005, 2.0015), Quiet);
    EXPECT_EQ(LoudnessCache::fromText(cache.text()), cache);
    // Two lines of one range as the text holds it: the later stands.
    const QByteArray text = cache.text();
    const QByteArray twice = text + text.mid(text.indexOf('\n') + 1).replace("-30.500", "-31.000");
    const LoudnessCache read = LoudnessCache::fromText(twice);
    EXPECT_EQ(read.size(), 2);
    EXPECT_EQ(LoudnessCache::fromText(read.text()), read);
    // A range that ends where it starts, once kept to the millisecond, is none.
    int rejected = 0;
    QByteArray line = text.mid(text.indexOf('\n') + 1);
    line = line.left(line.indexOf('\n') + 1);
    EXPECT_EQ(LoudnessCache::fromText(text + line.replace("\t1.001\t2.002\t", "\t1.0001\t1.0004\t"), &rejected).size(), 2);
    EXPECT_EQ(rejected, 1);
}

TEST(LoudnessCache, LinesThatAreNoMeasurementAreLeftOut)
{
    LoudnessCache cache;
    cache.store("/clips/a.mp4", Stamp, 0, 0, Loud);
    const QByteArray good = cache.text();
    const QByteArray line = good.mid(good.indexOf('\n') + 1);
    for (const QByteArray& bad : { QByteArray("x\n"), QByteArray("\t\t\n"), line.left(line.size() - 3) + "\tX\n",
             QByteArray(line).replace("\tM\t", "\tQ\t"), QByteArray(line).replace("-9.250", "nan"),
             QByteArray(line).replace("-9.250", "99"), QByteArray(line).replace("1234", "-1"),
             QByteArray(line).replace("/clips", "clips"), QByteArray(line).replace("\t0.000\t0.000", "\t5\t2"),
             line.chopped(1) + "\t-1\n", line.chopped(1) + "\t1\t2\n" }) {
        SCOPED_TRACE(bad.toStdString());
        int rejected = 0;
        const LoudnessCache read = LoudnessCache::fromText(good + bad, &rejected);
        EXPECT_EQ(rejected, 1);
        EXPECT_EQ(read, cache);
    }
    int rejected = 0;
    EXPECT_EQ(LoudnessCache::fromText("foreign\n" + line, &rejected).size(), 0);
    EXPECT_EQ(rejected, 2);
    EXPECT_EQ(LoudnessCache::fromText("", &rejected).size(), 0);
    EXPECT_EQ(rejected, 0);
}

// What was measured is kept beside the data, readable by its owner alone,
// and a restart measures none of it again; a clip changed on disk is
// measured again, and the queue's clips go ahead of the library's.
TEST(LoudnessMeasurer, MeasuresEachClipOnceAcrossRestartsAndAChangedOneAgain)
{
    QTemporaryDir dir;
    QTemporaryDir library;
    const QString cacheFile = dir.filePath("loudness-cache.txt");
    QStringList files;
    for (const double lufs : { -14.0, -23.0, -31.0 })
        files << LoudClips::make(library.path(), lufs, LoudClips::Sound::PinkNoise, 3);
    {
        LoudnessMeasurer measurer(cacheFile, 1);
        QStringList order;
        QObject::connect(&measurer, &LoudnessMeasurer::measured, [&](const QString& path) { order << path; });
        measurer.requestFolders({ library.path() }, "*.mp4");
        ASSERT_TRUE(serveUntil([&] { return !order.isEmpty(); }, 60000));
        // One thread: the library's second clip is being measured by now.
        measurer.request(files[0], 1, 2, true);
        ASSERT_TRUE(serveUntil([&] { return measurer.idle(); }, 60000));
        EXPECT_EQ(order, (QStringList { files[0], files[1], files[0], files[2] }))
            << "the queued range goes ahead of the rest of the library";
        EXPECT_TRUE(measurer.cache().find(files[0], FileStamp::of(files[0]), 1, 2));
        ASSERT_TRUE(measurer.bestFor(files[1], 0, 0));
        EXPECT_NEAR(measurer.bestFor(files[1], 0, 0)->integrated, -23, 0.3);
        measurer.flush();
    }
    ASSERT_TRUE(QFileInfo::exists(cacheFile));
    struct stat status {};
    ASSERT_EQ(stat(cacheFile.toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A restart: nothing is measured again until a clip changes.
    utimbuf later { time(nullptr) + 100, time(nullptr) + 100 };
    ASSERT_EQ(utime(files[0].toLocal8Bit().constData(), &later), 0);
    LoudnessMeasurer measurer(cacheFile, 2);
    EXPECT_EQ(measurer.cache().size(), 4);
    QStringList again;
    QObject::connect(&measurer, &LoudnessMeasurer::measured, [&](const QString& path) { again << path; });
    measurer.requestFolders({ library.path() }, "*.mp4");
    measurer.request(files[1], 0, 0, true);
    ASSERT_TRUE(serveUntil([&] { return measurer.idle() && !again.isEmpty(); }, 60000));
    serveUntil([] { return false; }, 100);
    EXPECT_EQ(again, QStringList { files[0] });
}

// A kill during the cache's write leaves its temporary file beside it: the
// next start sweeps every one, and leaves the files that are not its own.
TEST(LoudnessMeasurer, TheNextStartSweepsTheTemporariesOfCutOffWrites)
{
    QTemporaryDir dir;
    const QString cacheFile = dir.filePath("loudness-cache.txt");
    {
        LoudnessCache cache;
        cache.store("/clips/a.mp4", Stamp, 0, 0, Loud);
        QFile file(cacheFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cache.text());
    }
    QStringList leftOvers;
    for (int kill = 0; kill < 30; ++kill) {
        QByteArray name = QFile::encodeName(cacheFile) + ".XXXXXX";
        const int fd = ::mkstemp(name.data());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "pellior loudness 1\n/clips", 26), 26);
        ::close(fd);
        leftOvers << QFile::decodeName(name);
    }
    for (const char* other : { "loudness-cache.txt.old", "loudness-cache.txt.1234567", "other.txt.abcdef" })
        touch(dir.filePath(other));
    LoudnessMeasurer measurer(cacheFile, 1);
    EXPECT_EQ(measurer.cache().size(), 1);
    for (const QString& leftOver : leftOvers) EXPECT_FALSE(QFileInfo::exists(leftOver)) << leftOver.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
        (QStringList { "loudness-cache.txt", "loudness-cache.txt.1234567", "loudness-cache.txt.old", "other.txt.abcdef" }));
}

// Whatever stands at the cache's name instead of a file, the measurer starts
// at once with no cache and measures again; a cache of its own then reads.
TEST(LoudnessMeasurer, APlantAtTheCachesNameIsNoCache)
{
    QTemporaryDir library;
    const QString clip = LoudClips::make(library.path(), -23.0, LoudClips::Sound::PinkNoise, 3);
    const std::function<bool(const QString&)> plants[] = {
        [](const QString& at) { return ::mkfifo(at.toLocal8Bit().constData(), 0600) == 0; },
        [](const QString& at) { return QDir().mkpath(at); },
        [](const QString& at) { return QFile::link("/dev/zero", at); },
    };
    for (const auto& plant : plants) {
        QTemporaryDir dir;
        const QString cacheFile = dir.filePath("loudness-cache.txt");
        ASSERT_TRUE(plant(cacheFile));
        LoudnessMeasurer measurer(cacheFile, 1);
        EXPECT_EQ(measurer.cache().size(), 0);
        measurer.request(clip, 0, 0, true);
        ASSERT_TRUE(serveUntil([&] { return measurer.idle() && measurer.bestFor(clip, 0, 0); }, 60000));
        EXPECT_NEAR(measurer.bestFor(clip, 0, 0)->integrated, -23, 0.3);
    }
}
