#include "platform/FileWriteQueue.h"

#include "FileErrorExpect.h"
#include "WriteGate.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A data folder C:\data, and the write queue held back until opened.
class FileWriteQueueTest : public testing::Test {
protected:
    FileWriteQueueTest() { QDir().mkpath(drives.drive('C') + "/data"); }
    void open() { gate.open(); }
    QByteArray onDisk(const char* name) const
    {
        return TempDrives::readFile(drives.drive('C') + "/data/" + name);
    }

    TempDrives drives;
    WriteGate gate;
};

}

TEST_F(FileWriteQueueTest, ReadersSeeWritesThatAreStillOnTheirWay)
{
    TempDrives::writeFile(drives.drive('C') + "/data/queue.ref", "0123456789");
    FileWriteQueue::dropLeading("C:\\data\\queue.ref", 2);
    FileWriteQueue::dropLeading("C:\\DATA\\Queue.REF", 3); // the same file, whatever the case
    EXPECT_EQ(FileWriteQueue::pendingSize("C:\\data\\queue.ref"), 5);
    EXPECT_EQ(FileWriteQueue::pendingBytes("C:\\data\\queue.ref", 1, 2), QByteArray("67"));
    EXPECT_EQ(FileWriteQueue::pendingContent("C:\\data\\queue.ref"), QByteArray("56789"));
    FileWriteQueue::replace("C:\\data\\queue.ref", "abcdef");
    FileWriteQueue::dropLeading("C:\\data\\queue.ref", 4);
    EXPECT_EQ(FileWriteQueue::pendingContent("C:\\data\\queue.ref"), QByteArray("ef"));
    EXPECT_EQ(onDisk("queue.ref"), "0123456789");
    // Nothing pending for a file the queue never wrote.
    EXPECT_EQ(FileWriteQueue::pendingContent("C:\\data\\other.txt"), std::nullopt);

    FileWriteQueue::append("C:\\data\\log.txt", "one\r\n");
    FileWriteQueue::append("C:\\data\\log.txt", "two\r\n");
    FileWriteQueue::remove("C:\\data\\point.txt");
    // Appends on their way are seen at once: a reader never waits for the writer.
    EXPECT_EQ(FileWriteQueue::pendingContent("C:\\data\\log.txt"), QByteArray("one\r\ntwo\r\n"));
    open();
    FileWriteQueue::drain();
    EXPECT_EQ(onDisk("log.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(FileWriteQueue::pendingContent("C:\\data\\log.txt"), std::nullopt);
    EXPECT_EQ(onDisk("queue.ref"), "ef");
    EXPECT_FALSE(QDir(drives.drive('C') + "/data").entryList(QDir::Files).contains("point.txt"));
    EXPECT_EQ(
        QDir(drives.drive('C') + "/data").entryList(QDir::Files), (QStringList { "log.txt", "queue.ref" }));
}

TEST_F(FileWriteQueueTest, AFailedWriteIsReportedAndLeavesTheFileWhole)
{
    EXPECT_RUNTIME_ERROR(FileWriteQueue::replace("C:\\nowhere\\x.txt", "x"), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(FileWriteQueue::append("Q:\\x.txt", "x"), Err::PathNotFound);

    // A folder where the file should be: its replacement cannot be written.
    // Rewritten every second, as a status file is, it is told in the log once.
    QDir().mkpath(drives.drive('C') + "/data/busy.txt");
    LoggedLines log;
    QStringList reported;
    open();
    for (const char* text : { "1", "2", "3" }) {
        FileWriteQueue::replace("C:\\data\\busy.txt", text, [&](const QString& error) { reported << error; });
        FileWriteQueue::drain();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(reported.value(0).isEmpty());
    EXPECT_EQ(log.with("file write failed").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(drives.drive('C') + "/data/busy.txt").isDir());
}

TEST(FileWriteQueueRewrites, OnlyAFileWhoseTextChangedOrThatSomeoneElseChanged)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/data");
    const QString local = drives.drive('C') + "/data/point.txt";
    std::atomic<int> writes = 0;
    FileWriteQueue::setBeforeEachWrite([&](const QString&) { ++writes; });
    auto replaced = [&](const QByteArray& text) {
        const int before = writes;
        FileWriteQueue::replace("C:\\data\\point.txt", text);
        FileWriteQueue::drain();
        EXPECT_EQ(TempDrives::readFile(local), text);
        return writes - before;
    };
    EXPECT_EQ(replaced(" 0 \r\n"), 1);
    EXPECT_EQ(replaced(" 0 \r\n"), 0);
    EXPECT_EQ(replaced(" 1 \r\n"), 1);
    // Someone else wrote the file, or removed it: the writer's text is no longer what it holds.
    TempDrives::writeFile(local, "changed\r\n");
    EXPECT_EQ(replaced(" 1 \r\n"), 1);
    QFile::remove(local);
    EXPECT_EQ(replaced(" 1 \r\n"), 1);
    // So did this writer, by another kind of write.
    FileWriteQueue::append("C:\\data\\point.txt", "more");
    FileWriteQueue::drain();
    EXPECT_EQ(replaced(" 1 \r\n"), 1);
    FileWriteQueue::setBeforeEachWrite({});
}
