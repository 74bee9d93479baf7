// Lines appended to a log while its drive is full: none goes missing. They
// wait in order, in memory and in a side file on the state drive, readers see
// them, and they are written as soon as there is room, before any newer line;
// at the program's end they stay kept for the next start. On a small file
// system of the test's own (skipped where it cannot be mounted).
#include "FullDrive.h"
#include "platform/UnwrittenLines.h"
#include "support/LoggedLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString Log = "D:\\Pellior3\\PlayLogs\\25Dec2026.txt";
const QString Sequence = "D:\\Pellior3\\PlayLogs\\SEQUENCE-25Dec2026-1000.txt";

// A data folder D:\Pellior3\PlayLogs on the drive of its own.
class FullDriveLines : public FullDrive {
protected:
    FullDriveLines()
        : FullDrive({ Log, Sequence }, 6 * 1024)
    {
        if (drive.mounted()) QDir().mkpath(logs);
    }

    QByteArray onDisk(const QString& name) const { return TempDrives::readFile(logs + "/" + name); }
    // Appends `lines` one append each, and waits until the writer has tried them.
    static void append(const QString& path, const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines)
            FileWriteQueue::append(path, line);
        FileWriteQueue::drain();
    }
    bool writtenOut(const QString& path) const
    {
        return serveUntil([&] { return !FileWriteQueue::pending(path); }, 10000);
    }

    const QString logs = drives.drive('D') + "/Pellior3/PlayLogs";
};

}

TEST_F(FullDriveLines, TheyWaitInOrderAndGoBeforeAnyNewerLine)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    LoggedLines log;
    // A page of the drive, so that the file's last page has no room left either.
    const QByteArray header = QByteArray(4094, 'h') + "\r\n";
    append(Log, { header });
    ASSERT_TRUE(drive.fill());
    append(Log, { "MVL - 25/12/2026 10:00:01  -  a.mp4\r\n", "MVL - 25/12/2026 10:00:02  -  b.mp4\r\n" });
    append(Sequence, { "saved\r\n" });

    EXPECT_EQ(onDisk("25Dec2026.txt"), header);
    EXPECT_EQ(FileWriteQueue::pendingContent(Log),
        header + "MVL - 25/12/2026 10:00:01  -  a.mp4\r\nMVL - 25/12/2026 10:00:02  -  b.mp4\r\n")
        << "readers see the lines that wait";
    EXPECT_EQ(FileWriteQueue::pendingSize(Sequence), 7);
    const QList<UnwrittenLines::Kept> kept = UnwrittenLines::all();
    ASSERT_EQ(kept.size(), 2);
    for (const UnwrittenLines::Kept& side : kept) {
        EXPECT_TRUE(side.sideFile.startsWith(state.path() + "/pellior/"));
        EXPECT_FALSE(QFile(side.sideFile).permissions().testAnyFlags(QFile::ReadOther | QFile::ReadGroup));
        if (side.path == Log)
            EXPECT_EQ(
                side.lines, "MVL - 25/12/2026 10:00:01  -  a.mp4\r\nMVL - 25/12/2026 10:00:02  -  b.mp4\r\n");
        else
            EXPECT_EQ(side.lines, "saved\r\n") << side.path.toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageSink::shown().filter("is full!").size(), 1)
        << MessageSink::shown().join('|').toStdString();

    // The next line of the play log finds room: the waiting ones go first. The
    // sequence log gets no new line: the writer's own round writes it.
    drive.makeRoom();
    append(Log, { "MVL - 25/12/2026 10:00:40  -  c.mp4\r\n" });
    EXPECT_EQ(onDisk("25Dec2026.txt"),
        header
            + "MVL - 25/12/2026 10:00:01  -  a.mp4\r\nMVL - 25/12/2026 10:00:02  -  b.mp4\r\n"
              "MVL - 25/12/2026 10:00:40  -  c.mp4\r\n");
    ASSERT_TRUE(writtenOut(Sequence));
    EXPECT_EQ(onDisk("SEQUENCE-25Dec2026-1000.txt"), "saved\r\n");
    EXPECT_TRUE(UnwrittenLines::all().isEmpty()) << "the side files go once their lines are written";
    EXPECT_EQ(log.with("written again, now that there is room").size(), 2)
        << log.all().join('\n').toStdString();
}

// A line that fits only in part is taken back whole and written whole later:
// the file never holds half a line, nor the same line twice.
TEST_F(FullDriveLines, ALineThatFitsInPartIsWrittenWholeLater)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    TempDrives::writeFile(drives.drive('D') + "/spare", QByteArray(4096, 's'));
    ASSERT_TRUE(drive.fill());
    ASSERT_TRUE(QFile::remove(drives.drive('D') + "/spare")); // one page of room
    const QByteArray longLine = QByteArray(10000, 'x') + "\r\n";
    append(Log, { longLine, "short\r\n" });
    EXPECT_EQ(QFileInfo(logs + "/25Dec2026.txt").size(), 0);
    EXPECT_EQ(FileWriteQueue::pendingContent(Log), longLine + "short\r\n");

    drive.makeRoom();
    ASSERT_TRUE(writtenOut(Log));
    EXPECT_EQ(onDisk("25Dec2026.txt"), longLine + "short\r\n");
}

// The lines that wait are bounded: past a few MB the newest are lost, and the
// log says so, when it begins and when the rest is written.
TEST_F(FullDriveLines, PastTheBoundLinesAreLostAndTheLogSaysSo)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    LoggedLines log;
    ASSERT_TRUE(drive.fill());
    const QByteArray megabyteLine = QByteArray((1 << 20) - 2, 'm') + "\r\n";
    append(Log, QList<QByteArray>(5, megabyteLine));
    EXPECT_EQ(FileWriteQueue::pendingSize(Log), 4 << 20);
    EXPECT_EQ(log.with("lines are lost until there is room").size(), 1) << log.all().join('\n').toStdString();

    drive.makeRoom();
    ASSERT_TRUE(writtenOut(Log));
    EXPECT_EQ(QFileInfo(logs + "/25Dec2026.txt").size(), 4 << 20);
    EXPECT_EQ(log.with("1 lines that could not be kept are missing").size(), 1)
        << log.all().join('\n').toStdString();
}

// The program's end with the drive still full: the log says where the lines
// are kept; the next start writes them before any line of its own.
TEST_F(FullDriveLines, TheEndKeepsThemAndTheNextStartWritesThemFirst)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    LoggedLines log;
    ASSERT_TRUE(drive.fill());
    append(Log, { "one\r\n", "two\r\n" });
    FileWriteQueue::finish();
    const QStringList told = log.with("wait for room: kept in");
    ASSERT_EQ(told.size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(told[0].startsWith("2 lines for " + logs + "/25Dec2026.txt")) << told[0].toStdString();

    // What a run before this one left beside, for another log: taken back at
    // start while the drive is still full, it waits again, ahead of this run's lines.
    const QString earlier = "D:\\Pellior3\\PlayLogs\\24Dec2026.txt";
    const QString side = UnwrittenLines::sideFileOf(logs.toLower() + "/24dec2026.txt");
    ASSERT_TRUE(UnwrittenLines::replace(side, earlier, "late\r\nlast\r\n").isEmpty());
    FileWriteQueue::takeBackKeptLines();
    append(earlier, { "new\r\n" });
    EXPECT_EQ(FileWriteQueue::pendingContent(earlier), "late\r\nlast\r\nnew\r\n");
    EXPECT_EQ(log.with("2 lines that the last run could not write wait for " + earlier).size(), 1)
        << log.all().join('\n').toStdString();

    drive.makeRoom();
    ASSERT_TRUE(writtenOut(earlier));
    EXPECT_EQ(onDisk("24Dec2026.txt"), "late\r\nlast\r\nnew\r\n");
    ASSERT_TRUE(writtenOut(Log));
    EXPECT_EQ(onDisk("25Dec2026.txt"), "one\r\ntwo\r\n");
    EXPECT_TRUE(UnwrittenLines::all().isEmpty());
}

// With no side file to be had either, the end names the lines in the log, the
// only place left for them.
TEST_F(FullDriveLines, WithNowhereToKeepThemTheEndNamesThemInTheLog)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    TempDrives::writeFile(state.path() + "/file", "not a folder");
    qputenv("XDG_STATE_HOME", (state.path() + "/file").toUtf8());
    LoggedLines log;
    ASSERT_TRUE(drive.fill());
    append(Log, { "MVL - 25/12/2026 10:00:01  -  a.mp4\r\n" });
    EXPECT_EQ(log.with("cannot be kept beside").size(), 1) << log.all().join('\n').toStdString();
    FileWriteQueue::finish();
    EXPECT_EQ(log.with("1 lines for " + logs + "/25Dec2026.txt are lost for want of room").size(), 1)
        << log.all().join('\n').toStdString();
    EXPECT_EQ(log.all().filter(QRegularExpression("^MVL - 25/12/2026 10:00:01  -  a.mp4$")).size(), 1)
        << log.all().join('\n').toStdString();
}

// Whatever is at the side file's name when the drive fills (an emptied side
// file set aside at the start, a file without its header, a link planted
// while the program runs), the episode begins a side file of its own with
// its header: the next start finds every line, and nothing outside is touched.
TEST_F(FullDriveLines, EachEpisodeBeginsASideFileOfItsOwn)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    const QString side = UnwrittenLines::sideFileOf(logs.toLower() + "/25dec2026.txt");
    const QString victim = state.path() + "/victim.txt";
    struct Case {
        const char* what;
        QByteArray planted; // a link to the victim when empty and not at the start
        bool atStart;
    };
    const Case cases[] = {
        { "emptied, set aside at the start", "", true },
        { "without its header", "MVL - 25/12/2026 10:00:00  -  z.mp4\r\n", false },
        { "a link planted while the program runs", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrives::writeFile(victim, "the victim's own\r\n");
        QDir().mkpath(QFileInfo(side).path());
        if (!c.planted.isEmpty() || c.atStart)
            TempDrives::writeFile(side, c.planted);
        else
            ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(side).constData()), 0);
        if (c.atStart) FileWriteQueue::takeBackKeptLines();
        ASSERT_TRUE(drive.fill());
        append(Log, { "MVL - 25/12/2026 10:00:01  -  a.mp4\r\n", "MVL - 25/12/2026 10:00:02  -  b.mp4\r\n" });

        EXPECT_EQ(TempDrives::readFile(victim), "the victim's own\r\n");
        EXPECT_FALSE(QFileInfo(side).isSymLink());
        const QList<UnwrittenLines::Kept> kept = UnwrittenLines::all();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept[0].path, Log);
        EXPECT_EQ(kept[0].lines, "MVL - 25/12/2026 10:00:01  -  a.mp4\r\nMVL - 25/12/2026 10:00:02  -  b.mp4\r\n");
        drive.makeRoom();
        ASSERT_TRUE(writtenOut(Log));
        QFile::remove(logs + "/25Dec2026.txt");
        for (const QString& aside : QDir(QFileInfo(side).path()).entryList({ "*.damaged*" }))
            QFile::remove(QFileInfo(side).path() + "/" + aside);
    }
}

// Lines a run before this one kept for a file that cannot be written now (its
// folder gone) are told once and wait on; they keep no full drive from being
// told, and are written once their folder is back.
TEST_F(FullDriveLines, LinesThatCannotBeWrittenKeepNoFullDriveUntold)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    LoggedLines log;
    const QString gone = "D:\\Pellior3\\Gone\\25Dec2026.txt";
    const QString goneFolder = drives.drive('D') + "/Pellior3/Gone";
    ASSERT_TRUE(UnwrittenLines::replace(UnwrittenLines::sideFileOf(goneFolder.toLower() + "/25dec2026.txt"), gone,
        "late\r\n")
                    .isEmpty());
    FileWriteQueue::takeBackKeptLines();
    ASSERT_TRUE(serveUntil([&] { return !log.with("cannot be written").isEmpty(); }, 10000))
        << log.all().join('\n').toStdString();

    ASSERT_TRUE(drive.fill());
    append(Log, { "MVL - 25/12/2026 10:00:01  -  a.mp4\r\n" });
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageSink::shown().filter("is full!").size(), 1) << MessageSink::shown().join('|').toStdString();
    EXPECT_EQ(log.with("the drive is full").size(), 1) << log.all().join('\n').toStdString();
    drive.makeRoom();

    ASSERT_TRUE(QDir().mkpath(goneFolder));
    ASSERT_TRUE(serveUntil([&] { return !FileWriteQueue::pending(gone); }, 10000));
    EXPECT_EQ(TempDrives::readFile(goneFolder + "/25Dec2026.txt"), "late\r\n");
    EXPECT_EQ(log.with("cannot be written").size(), 1) << "told once: " << log.all().join('\n').toStdString();
}
