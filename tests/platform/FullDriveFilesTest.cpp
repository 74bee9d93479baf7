// Files rewritten whole (the queue with its pops, the resume point) whose new
// content finds their drive full: the newest content is kept in a side file
// on the state drive until it is written, and the next start puts it in
// place, but only over the file it was kept for: a file that changed since is
// newer, and keeps its own content. The full drive is a small file system of
// the test's own (those tests are skipped where it cannot be mounted).
#include "FullDrive.h"
#include "platform/UnwrittenFiles.h"
#include "support/LoggedLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Queue = "D:\\Pellior3\\PlayList.Ref";
const QString Point = "D:\\Pellior3\\point.txt";

class FullDriveFiles : public FullDrive {
protected:
    FullDriveFiles()
        : FullDrive({ Queue, Point }, 256)
    {
        QDir().mkpath(folder);
    }

    QString local(const QString& name) const { return folder + "/" + name; }
    // Keeps `content` beside, as a run before this one would have, for the file as it stands now.
    void keepAsTheLastRunDid(const QString& name, const QByteArray& content) const
    {
        const QString file = local(name);
        ASSERT_TRUE(UnwrittenFiles::keep(UnwrittenFiles::sideFileOf(file.toLower()), "D:\\Pellior3\\" + name,
            UnwrittenFiles::Stamp::of(file), content)
                        .isEmpty());
    }

    const QString folder = drives.drive('D') + "/Pellior3";
};

// Puts the file as a case wants it: with `bytes`, or absent.
void lay(const QString& path, const std::optional<QByteArray>& bytes)
{
    QFile::remove(path);
    if (bytes) TempDrives::writeFile(path, *bytes);
}

}

// Each pop and each second finds no room: the side file holds the newest
// content with the file as it was on disk, owner only; a deletion of the
// file takes its side file along, and so does the write once there is room.
TEST_F(FullDriveFiles, TheNewestContentIsKeptBesideUntilItIsWritten)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    LoggedLines log;
    TempDrives::writeFile(local("PlayList.Ref"), "AAABBBCCC");
    const UnwrittenFiles::Stamp before = UnwrittenFiles::Stamp::of(local("PlayList.Ref"));
    ASSERT_TRUE(drive.fill());
    for (int pop = 0; pop < 2; ++pop) {
        FileWriteQueue::dropLeading(Queue, 3);
        FileWriteQueue::drain();
    }
    FileWriteQueue::replace(Point, " 3 \r\n");
    FileWriteQueue::drain();
    FileWriteQueue::replace(Point, " 4 \r\n");
    FileWriteQueue::drain();

    EXPECT_EQ(TempDrives::readFile(local("PlayList.Ref")), "AAABBBCCC");
    QList<UnwrittenFiles::Kept> kept = UnwrittenFiles::all();
    ASSERT_EQ(kept.size(), 2);
    for (const UnwrittenFiles::Kept& side : kept) {
        EXPECT_TRUE(side.sideFile.startsWith(state.path() + "/pellior/unwritten/"));
        EXPECT_FALSE(QFile(side.sideFile).permissions().testAnyFlags(QFile::ReadOther | QFile::ReadGroup));
        if (side.path == Queue) {
            EXPECT_EQ(side.content, "CCC");
            EXPECT_EQ(side.stamp, before);
        } else {
            EXPECT_EQ(side.path, Point);
            EXPECT_EQ(side.content, " 4 \r\n");
            EXPECT_FALSE(side.stamp.exists);
        }
    }
    FileWriteQueue::remove(Point); // the entry left the queue
    FileWriteQueue::drain();
    kept = UnwrittenFiles::all();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].path, Queue);

    FileWriteQueue::finish();
    EXPECT_EQ(
        log.with("its new content is kept in " + kept[0].sideFile + " and put in place at the next start")
            .size(),
        1)
        << log.all().join('\n').toStdString();
    drive.makeRoom();
    ASSERT_TRUE(serveUntil([] { return !FileWriteQueue::pending(Queue); }, 10000));
    EXPECT_EQ(TempDrives::readFile(local("PlayList.Ref")), "CCC");
    EXPECT_TRUE(UnwrittenFiles::all().isEmpty());
}

// The kept content goes over the file only while the file is the one it was
// kept for; any change since, by anyone, makes the file the newer one.
TEST_F(FullDriveFiles, KeptContentIsPutInPlaceOnlyOverTheFileItWasKeptFor)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> whenKept;
        std::optional<QByteArray> atStart;
        bool putInPlace;
    };
    const Case cases[] = {
        { "unchanged", "old entries", "old entries", true },
        { "absent both times", std::nullopt, std::nullopt, true },
        { "rewritten, same size", "old entries", "new entries", false },
        { "made since", std::nullopt, "new entries", false },
        { "deleted since", "old entries", std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedLines log;
        const QString file = local("PlayList.Ref");
        lay(file, c.whenKept);
        keepAsTheLastRunDid("PlayList.Ref", "kept entries");
        lay(file, c.atStart);

        FileWriteQueue::takeBackKeptFiles();
        if (c.putInPlace) {
            EXPECT_EQ(TempDrives::readFile(file), "kept entries");
            EXPECT_EQ(log.with("put in place, as the last run left it for want of room: " + Queue).size(), 1)
                << log.all().join('\n').toStdString();
        } else {
            EXPECT_EQ(QFile::exists(file), c.atStart.has_value());
            EXPECT_EQ(TempDrives::readFile(file), c.atStart.value_or(QByteArray()));
            EXPECT_EQ(log.with("the file has changed since, so it is newer").size(), 1)
                << log.all().join('\n').toStdString();
        }
        EXPECT_FALSE(FileWriteQueue::pending(Queue));
        EXPECT_TRUE(UnwrittenFiles::all().isEmpty()) << "the side file goes either way";
    }
}

// A start with the drive still full: the kept content waits again, readers
// see it in place of the file's, and it is written once there is room.
TEST_F(FullDriveFiles, KeptContentThatStillFindsNoRoomWaitsWhereReadersSeeIt)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    TempDrives::writeFile(local("PlayList.Ref"), "AAABBBCCC");
    keepAsTheLastRunDid("PlayList.Ref", "CCC");
    ASSERT_TRUE(drive.fill());

    FileWriteQueue::takeBackKeptFiles();
    EXPECT_EQ(TempDrives::readFile(local("PlayList.Ref")), "AAABBBCCC");
    EXPECT_EQ(FileWriteQueue::pendingContent(Queue), "CCC");
    EXPECT_EQ(UnwrittenFiles::all().size(), 1) << "kept beside while it waits";
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageSink::shown().filter("is full!").size(), 1)
        << MessageSink::shown().join('|').toStdString();

    drive.makeRoom();
    ASSERT_TRUE(serveUntil([] { return !FileWriteQueue::pending(Queue); }, 10000));
    EXPECT_EQ(TempDrives::readFile(local("PlayList.Ref")), "CCC");
    EXPECT_TRUE(UnwrittenFiles::all().isEmpty());
}

// The resume point is kept with the queue it is a point of: it goes back
// only while the queue stands as it did, and when both were kept, both go
// back or neither does.
TEST_F(FullDriveFiles, APointGoesBackOnlyWithItsQueue)
{
    struct Case {
        const char* what;
        bool queueKept;
        std::optional<QByteArray> queueAtStart; // as it was when kept unless set
        std::optional<QByteArray> pointAtStart;
        bool back;
    };
    const Case cases[] = {
        { "both kept, neither changed", true, {}, {}, true },
        { "both kept, a new queue since", true, "new list", {}, false },
        { "both kept, the point changed since", true, {}, " 99 \r\n", false },
        { "the point kept alone, its queue unchanged", false, {}, {}, true },
        { "the point kept alone, a new queue since", false, "new list", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedLines log;
        lay(local("PlayList.Ref"), "AAABBB");
        lay(local("point.txt"), " 3 \r\n");
        const UnwrittenFiles::KeptWith queueAsItWas { Queue, UnwrittenFiles::Stamp::of(local("PlayList.Ref")) };
        if (c.queueKept) keepAsTheLastRunDid("PlayList.Ref", "BBB");
        ASSERT_TRUE(UnwrittenFiles::keep(UnwrittenFiles::sideFileOf(local("point.txt").toLower()), Point,
            UnwrittenFiles::Stamp::of(local("point.txt")), " 7 \r\n", queueAsItWas)
                        .isEmpty());
        if (c.queueAtStart) lay(local("PlayList.Ref"), c.queueAtStart);
        if (c.pointAtStart) lay(local("point.txt"), c.pointAtStart);

        FileWriteQueue::takeBackKeptFiles();
        EXPECT_EQ(TempDrives::readFile(local("point.txt")), c.back ? " 7 \r\n" : c.pointAtStart.value_or(" 3 \r\n"));
        if (c.queueKept) {
            EXPECT_EQ(TempDrives::readFile(local("PlayList.Ref")), c.back ? "BBB" : c.queueAtStart.value_or("AAABBB"));
        }
        EXPECT_EQ(log.with("is dropped").size(), c.back ? 0 : 1 + c.queueKept) << log.all().join('\n').toStdString();
        EXPECT_TRUE(UnwrittenFiles::all().isEmpty()) << "the side files go either way";
    }
}

// The writer keeps a held point with how its queue stood on disk.
TEST_F(FullDriveFiles, AHeldPointIsKeptWithItsQueueAsItStood)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    TempDrives::writeFile(local("PlayList.Ref"), "AAABBB");
    const UnwrittenFiles::Stamp queue = UnwrittenFiles::Stamp::of(local("PlayList.Ref"));
    ASSERT_TRUE(drive.fill());
    FileWriteQueue::replace(Point, " 4 \r\n", {}, Queue);
    FileWriteQueue::drain();
    const QList<UnwrittenFiles::Kept> kept = UnwrittenFiles::all();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].content, " 4 \r\n");
    ASSERT_TRUE(kept[0].with);
    EXPECT_EQ(kept[0].with->path, Queue);
    EXPECT_EQ(kept[0].with->stamp, queue);
}
