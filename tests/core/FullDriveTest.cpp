// A data drive that fills up: no file written whole loses what it held, the
// program goes on with the new content in memory, tells of the full drive
// once, and writes it when there is room again. On a small file system of the
// test's own (skipped where it cannot be mounted).
#include "common/TempDrives.h"
#include "core/PlaylistFile.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "support/RaisedNumber.h"
#include "support/ServeUntil.h"
#include "support/SmallDrive.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
class FullDrive : public testing::Test {
protected:
    FullDrive()
    {
        QDir().mkpath(folder);
        MessageSink::clear();
    }
    ~FullDrive() override { FileWriteQueue::drain(); }

    QByteArray onDisk(const char* name) const { return TempDrives::readFile(folder + "/" + name); }
    QStringList files() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDrives drives;
    const QString folder = drives.drive('D') + "/Pellior3";
    SmallDrive drive { folder };
};

QByteArray records(int count, char fill)
{
    return QByteArray(qsizetype(count) * PlaylistEntry::SlotLength, fill);
}
}

TEST_F(FullDrive, FilesWrittenWholeKeepTheirOldContent)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    PlaylistFile::writeBytes("D:\\Pellior3\\PlayList.Ref", records(10, 'a'));
    RecordFile::rewrite("D:\\Pellior3\\extracats.ref", 4, { Record::fromBytes("abcd") });
    ASSERT_TRUE(ProfileFile::writeString("D:\\Pellior3\\pelr.ini", "General", "DIRECTSTART", "1"));
    TextFile::rewrite("D:\\Pellior3\\caption.txt", { "first line" });
    const QByteArray ini = onDisk("pelr.ini");
    ASSERT_TRUE(drive.fill());

    EXPECT_EQ(raisedNumber([] { PlaylistFile::writeBytes("D:\\Pellior3\\PlayList.Ref", records(20, 'b')); }),
        Err::PathFileAccess);
    EXPECT_EQ(raisedNumber([] {
        RecordFile::rewrite("D:\\Pellior3\\extracats.ref", 4, QList<Record>(3000, Record::fromBytes("wxyz")));
    }),
        Err::PathFileAccess);
    EXPECT_FALSE(ProfileFile::writeString("D:\\Pellior3\\pelr.ini", "General", "Note", QString(9000, 'n')));
    EXPECT_EQ(raisedNumber(
                  [] { TextFile::rewrite("D:\\Pellior3\\caption.txt", QStringList(500, "a longer line")); }),
        Err::PathFileAccess);
    EXPECT_EQ(onDisk("PlayList.Ref"), records(10, 'a'));
    EXPECT_EQ(onDisk("extracats.ref"), "abcd");
    EXPECT_EQ(onDisk("pelr.ini"), ini);
    EXPECT_EQ(onDisk("caption.txt"), "first line\r\n");
    EXPECT_EQ(files(), (QStringList { "PlayList.Ref", "caption.txt", "extracats.ref", "pelr.ini" }))
        << "no temporary file is left";
}

TEST_F(FullDrive, TheQueueGoesOnInMemoryAndIsWrittenOnceThereIsRoom)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    const QString queue = "D:\\Pellior3\\PlayList.Ref";
    QByteArray content = records(40, 'q');
    for (int r = 0; r < 40; ++r)
        content[qsizetype(r) * PlaylistEntry::SlotLength] = char('A' + r % 26);
    PlaylistFile::writeBytes(queue, content);
    ASSERT_TRUE(drive.fill());

    // Pops, a save and the resume point while the drive is full.
    int failures = 0;
    FileWriteQueue::dropLeading(queue, PlaylistEntry::SlotLength, [&](const QString&) { ++failures; });
    FileWriteQueue::dropLeading(queue, PlaylistEntry::SlotLength, [&](const QString&) { ++failures; });
    FileWriteQueue::drain();
    FileWriteQueue::replace("D:\\Pellior3\\point.txt", " 12 \r\n", [&](const QString&) { ++failures; });
    FileWriteQueue::drain();
    FileWriteQueue::dropLeading(queue, PlaylistEntry::SlotLength, [&](const QString&) { ++failures; });
    FileWriteQueue::drain();
    serveUntil([] { return false; }, 100);

    const QByteArray left = content.mid(3 * PlaylistEntry::SlotLength);
    EXPECT_EQ(onDisk("PlayList.Ref"), content) << "the file on disk stays whole";
    EXPECT_EQ(FileWriteQueue::pendingContent(queue), left) << "readers see the queue in memory";
    EXPECT_EQ(PlaylistFile::recordCount(*FileWriteQueue::pendingSize(queue)), 37);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(MessageSink::shown().filter("is full!").size(), 1) << MessageSink::shown().join('|').toStdString();

    drive.makeRoom();
    EXPECT_TRUE(serveUntil([&] { return onDisk("PlayList.Ref") == left && onDisk("point.txt") == " 12 \r\n"; }, 5000));
    EXPECT_FALSE(FileWriteQueue::pending(queue));
    EXPECT_EQ(files(), (QStringList { "PlayList.Ref", "point.txt" }));
}
