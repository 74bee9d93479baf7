// The program on air with its data drive full: every entry it plays gets its
// line in the day's play log, in order and with the time it was played, once
// there is room, whether the room comes while it runs or only before the
// next start. The program as its entry builds it, on the real player, with
// the data drive C a small file system of the test's own (skipped where it
// cannot be mounted) and the media on drive D.
#include "ProgramRun.h"
#include "core/PlaylistFile.h"
#include "platform/UnwrittenLines.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"
#include "support/SmallDrive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <csignal>
#include <optional>

namespace {

const QRegularExpression EntryLine(
    "^MVL - (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)  -  (clip\\d+\\.mp4) - ");

class FullDataDrive : public ProgramRun {
protected:
    static constexpr int Entries = 40;

    FullDataDrive()
    {
        TempDrives::writeFile(drives.programDir() + "/pelr.ini",
            "[General]\r\nVideoPath1=D:\\Media\\Movies\r\ncatName1=Movies\r\n");
        if (drive.mounted()) QDir().mkpath(data("PlayLogs"));
    }

    // A queue of clips on drive D, and a data drive without a byte of room.
    void prepareFullDrive()
    {
        prepareSession(Entries, {}, drives.drive('D') + "/Media/Movies");
        ASSERT_TRUE(drive.fill());
    }

    // A queue of clips on drive D whose entry `number` lasts `seconds`, its range ending a second past
    // it, as the editor writes it.
    void prepareSessionLasting(int number, int seconds, const QByteArray& moreSettings = {})
    {
        const QString clips = drives.drive('D') + "/Media/Movies";
        const QString clip = QStringLiteral("%1/clip%2.mp4").arg(clips).arg(number);
        prepareSession(Entries, moreSettings, clips);
        QFile::remove(clip);
        ASSERT_TRUE(makeClip(clip, { .seconds = double(seconds) }));
        QList<PlaylistEntry> queue = PlaylistFile::read("C:\\Pellior3\\PlayList.Ref");
        queue[number - 1].Duration = seconds;
        queue[number - 1].To = seconds + 1;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
    }

    // The entry lines that wait for room, as the program keeps them beside on its state drive.
    QStringList keptEntries() const
    {
        QStringList lines;
        const QDir sides(state.path() + "/pellior/unwritten");
        for (const QString& side : sides.entryList({ "*.lines" }, QDir::Files))
            lines += QString::fromLatin1(TempDrives::readFile(sides.filePath(side)))
                         .split("\r\n")
                         .filter(EntryLine);
        return lines;
    }

    static QStringList entriesOf(const QStringList& lines) { return lines.filter(EntryLine); }
    static QString clipOf(const QString& entry) { return EntryLine.match(entry).captured(2); }

    // The content of a file written whole as the program keeps it beside on its state drive while
    // there is no room to write it.
    std::optional<QByteArray> keptContentOf(const QString& path) const
    {
        const QDir sides(state.path() + "/pellior/unwritten");
        for (const QString& side : sides.entryList({ "*.content" }, QDir::Files)) {
            const QList<QByteArray> parts = TempDrives::readFile(sides.filePath(side)).split('\n');
            if (parts.size() > 2 && QString::fromUtf8(parts[0]).compare(path, Qt::CaseInsensitive) == 0)
                return parts.mid(2).join('\n');
        }
        return std::nullopt;
    }
    QList<PlaylistEntry> keptQueue() const
    {
        return PlaylistFile::decode(keptContentOf("C:\\Pellior3\\PlayList.Ref").value_or(QByteArray()));
    }
    // The resume position kept beside, or -1.
    int keptPosition() const
    {
        const std::optional<QByteArray> point = keptContentOf("C:\\Pellior3\\point.txt");
        return point ? point->trimmed().toInt() : -1;
    }

    // The entry lines name clip1, clip2, ... in order, with times that never go back, none later than
    // `latest`.
    static void expectPlayedInOrder(const QStringList& entries, const QDateTime& latest)
    {
        QDateTime previous;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QRegularExpressionMatch match = EntryLine.match(entries[i]);
            ASSERT_TRUE(match.hasMatch()) << entries[i].toStdString();
            EXPECT_EQ(match.captured(2), QStringLiteral("clip%1.mp4").arg(i + 1))
                << entries.join('\n').toStdString();
            const QDateTime played = QDateTime::fromString(match.captured(1), "dd/MM/yyyy HH:mm:ss");
            EXPECT_TRUE(played.isValid()) << entries[i].toStdString();
            EXPECT_LE(played, latest) << entries[i].toStdString();
            if (previous.isValid()) {
                EXPECT_GE(played, previous) << entries.join('\n').toStdString();
            }
            previous = played;
        }
    }

    // Drive C: 4 MB of its own.
    SmallDrive drive { drives.drive('C'), 4 * 1024 };
};

}

// Room made while on air: the lines of the entries played meanwhile are
// written then, before any newer line. One line per entry the queue gave up
// (and the one on air at the stop, which stays in the queue to resume).
TEST_F(FullDataDrive, RoomMadeOnAirGivesEveryEntryItsLineInOrderWithTheTimeItPlayed)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    prepareFullDrive();
    start();
    ASSERT_TRUE(serveUntil([&] { return keptEntries().size() >= 3; }, 60000))
        << program.readAll().constData();
    EXPECT_EQ(entryLines(), 0) << "the drive has no room for them yet";
    const QDateTime roomMade = QDateTime::currentDateTime();
    const qsizetype playedWhileFull = keptEntries().size();
    drive.makeRoom();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= playedWhileFull + 2; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";

    const QStringList entries = entriesOf(playLogLines());
    const qsizetype gaveUp = Entries - PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size();
    EXPECT_GE(entries.size(), gaveUp);
    EXPECT_LE(entries.size(), gaveUp + 1);
    expectPlayedInOrder(entries, QDateTime::currentDateTime());
    for (qsizetype i = 0; i < playedWhileFull; ++i)
        EXPECT_LE(QDateTime::fromString(EntryLine.match(entries.value(i)).captured(1), "dd/MM/yyyy HH:mm:ss"),
            roomMade)
            << "the time it was played, not the time it was written: " << entries.value(i).toStdString();
    EXPECT_TRUE(keptEntries().isEmpty());
}

// Stopped while the drive is still full, in the middle of an entry: the log
// says where the lines and the queue are kept, and the next start, with room
// made, writes the lines first, the first session's closing lines with them,
// and goes on with the entry that was on air, at the second it had reached:
// every entry has one line per time it went on air.
TEST_F(FullDataDrive, AStopWhileTheDriveIsFullKeepsTheLinesAndTheQueueForTheNextStart)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    // The third entry lasts long enough to be stopped in its middle.
    prepareSessionLasting(3, 8);
    ASSERT_TRUE(drive.fill());
    start();
    ASSERT_TRUE(serveUntil([&] { return keptEntries().size() >= 3 && keptPosition() >= 2; }, 60000))
        << program.readAll().constData();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    const int stoppedAt = keptPosition();
    const QDateTime stopped = QDateTime::currentDateTime();
    const QStringList kept = keptEntries();
    EXPECT_EQ(entryLines(), 0);
    const QStringList told = diagnosticLines().filter("wait for room: kept in");
    EXPECT_EQ(told.filter(QRegularExpression("PlayLogs/\\d\\d[A-Z][a-z][a-z]\\d{4}\\.txt")).size(), 1)
        << told.join('\n').toStdString();
    EXPECT_EQ(told.filter("SEQUENCE-").size(), 1) << told.join('\n').toStdString();
    EXPECT_EQ(diagnosticLines()
                  .filter(QRegularExpression("PlayList.Ref - its new content is kept in .* and put in "
                                             "place at the next start"))
                  .size(),
        1)
        << diagnosticLines().join('\n').toStdString();
    // The entry on air stays in the queue.
    ASSERT_EQ(kept.size(), 3) << kept.join('\n').toStdString();
    const QList<PlaylistEntry> queueAtTheStop = keptQueue();
    ASSERT_EQ(queueAtTheStop.size(), Entries - 2);
    EXPECT_EQ(queueAtTheStop[0].File.trimmed(), "clip3.mp4");
    EXPECT_GE(stoppedAt, 2);

    drive.makeRoom();
    QFile::remove(runtime.path() + "/pellior3.lock");
    const QByteArray pointAtTheStop = keptContentOf("C:\\Pellior3\\point.txt").value_or(QByteArray());
    start();
    // The next second on air after the start counts on from the one at the stop.
    QByteArray point;
    ASSERT_TRUE(serveUntil(
        [&] {
            point = TempDrives::readFile(data("point.txt"));
            return !point.isEmpty() && point != pointAtTheStop;
        },
        30000));
    EXPECT_GT(point.trimmed().toInt(), stoppedAt) << "resumed at " << point.constData();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= kept.size() + 2; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));

    const QStringList lines = playLogLines();
    const qsizetype second = lines.lastIndexOf("SESSION PLAY LOG");
    ASSERT_EQ(lines.count("SESSION PLAY LOG"), 2) << lines.join('\n').toStdString();
    const QStringList firstSession = lines.mid(0, second);
    EXPECT_EQ(entriesOf(firstSession), kept) << lines.join('\n').toStdString();
    expectPlayedInOrder(entriesOf(firstSession), stopped);
    EXPECT_EQ(firstSession.filter(QRegularExpression("^SESSION OVER AT ")).size(), 1)
        << lines.join('\n').toStdString();
    const QStringList secondSession = entriesOf(lines.mid(second));
    ASSERT_GE(secondSession.size(), 2) << "the second session's lines come after";
    for (qsizetype i = 0; i < secondSession.size(); ++i)
        EXPECT_EQ(clipOf(secondSession[i]), QStringLiteral("clip%1.mp4").arg(3 + i))
            << "on from the entry on air at the stop:\n"
            << lines.join('\n').toStdString();
    EXPECT_EQ(
        diagnosticLines()
            .filter("put in place, as the last run left it for want of room: C:\\Pellior3\\PlayList.Ref")
            .size(),
        1)
        << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(keptEntries().isEmpty());
    EXPECT_TRUE(keptQueue().isEmpty());

    qsizetype saves = 0;
    for (const QString& log : QDir(data("PlayLogs")).entryList({ "SEQUENCE-*.txt" }))
        saves += QString::fromLatin1(TempDrives::readFile(data("PlayLogs/" + log))).count(" DATA SAVED ON ");
    EXPECT_EQ(saves, 2) << "the sequence log of each start";
}

// Killed on a full drive with the queue and the resume point kept beside;
// then room, and a new queue laid in while the program is down: the kept
// queue is older than the new one, and so is the point kept with it. The
// new queue's first entry plays from its start.
TEST_F(FullDataDrive, AKilledRunsPointDoesNotGoBackWithoutItsQueue)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    const QString clips = drives.drive('D') + "/Media/Movies";
    prepareSessionLasting(2, 12);
    const QList<PlaylistEntry> queue = PlaylistFile::read("C:\\Pellior3\\PlayList.Ref");
    ASSERT_TRUE(drive.fill());
    start();
    ASSERT_TRUE(serveUntil([&] { return keptQueue().size() == Entries - 1 && keptPosition() >= 6; }, 60000))
        << program.readAll().constData();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(5000));

    drive.makeRoom();
    // The new list: the long clip first, under a new name, then the rest.
    ASSERT_TRUE(QFile::copy(clips + "/clip2.mp4", clips + "/fresh.mp4"));
    QList<PlaylistEntry> fresh = queue.mid(1);
    fresh[0].File = "fresh.mp4";
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", fresh);
    QFile::remove(runtime.path() + "/pellior3.lock");
    start();
    QByteArray point;
    ASSERT_TRUE(serveUntil(
        [&] {
            point = TempDrives::readFile(data("point.txt"));
            return !point.trimmed().isEmpty();
        },
        30000))
        << program.readAll().constData();
    EXPECT_LE(point.trimmed().toInt(), 2) << "the first point of the new list's first entry: " << point.constData();
    ASSERT_TRUE(stopWith(SIGTERM));
    const QStringList dropped = diagnosticLines().filter("is dropped");
    EXPECT_EQ(dropped.filter("C:\\Pellior3\\PlayList.Ref in").filter("the file has changed since").size(), 1)
        << dropped.join('\n').toStdString();
    EXPECT_EQ(dropped.filter("C:\\Pellior3\\point.txt in").size(), 1) << dropped.join('\n').toStdString();
    EXPECT_EQ(playLogLines().filter(QRegularExpression("^MVL - .*  -  fresh\\.mp4 - ")).size(), 1) << playLogLines().join('\n').toStdString();
}

// The play log's side file emptied by a power cut before this run: it is set
// aside, and the full drive's episode begins a side file of its own. Killed,
// and that side file cut inside its last line and given bytes that are not
// text: the next start, with room, writes its whole lines alone; the rest is
// set aside and logged. Every entry aired has its line but the one cut.
TEST_F(FullDataDrive, DamagedSideFilesGiveTheLogTheirWholeLinesAlone)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    prepareFullDrive();
    const QString playLog = data("PlayLogs/" + QLocale::c().toString(QDate::currentDate(), "ddMMMyyyy") + ".txt");
    const QString side = state.path() + "/pellior/unwritten/"
        + QFileInfo(UnwrittenLines::sideFileOf(playLog.toLower())).fileName();
    TempDrives::writeFile(side, {});
    start();
    ASSERT_TRUE(serveUntil([&] { return keptEntries().size() >= 3; }, 60000)) << program.readAll().constData();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(5000));
    const QStringList kept = keptEntries();
    EXPECT_EQ(diagnosticLines().filter("not a file of unwritten lines: " + side).size(), 1)
        << diagnosticLines().join('\n').toStdString();

    QByteArray bytes = TempDrives::readFile(side);
    ASSERT_TRUE(bytes.startsWith("C:\\Pellior3\\PlayLogs\\")) << bytes.constData();
    const QByteArray binary = "MVL - " + QByteArray(300, '\x02') + "\r\n";
    bytes = bytes.left(bytes.lastIndexOf("\r\nMVL - ") + 2) + binary + bytes.mid(bytes.lastIndexOf("\r\nMVL - ") + 2);
    bytes.chop(12); // a power cut inside the last line
    TempDrives::writeFile(side, bytes);
    drive.makeRoom();
    QFile::remove(runtime.path() + "/pellior3.lock");
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= kept.size() + 1; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));

    const QByteArray log = TempDrives::readFile(playLog);
    EXPECT_FALSE(log.contains('\x02'));
    const QStringList lines = playLogLines();
    const qsizetype second = lines.lastIndexOf("SESSION PLAY LOG");
    EXPECT_EQ(entriesOf(lines.mid(0, second)), kept.mid(0, kept.size() - 1)) << lines.join('\n').toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("MVL - ") ? EntryLine.match(line).hasMatch() : !line.contains("MVL"))
            << line.toStdString();
    EXPECT_EQ(diagnosticLines().filter("2 lines kept in " + side).filter("set aside in " + side + ".damaged").size(), 1)
        << diagnosticLines().join('\n').toStdString();
}

// The scheduled end of the program (ShutSWTime) with the drive full: the
// file writer is done first, as at a stop signal, and says where the lines
// that wait for room are kept, so that the next start finds them.
TEST_F(FullDataDrive, TheScheduledEndWaitsForTheFileWriter)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    // The output window looks at the time once a minute from the session's start, a few seconds from now:
    // the minute it is told is the one that look falls in, with a margin of 20 s or more either side.
    if (QTime::currentTime().second() >= 40) {
        ASSERT_TRUE(serveUntil([] { return QTime::currentTime().second() < 40; }, 40000));
    }
    const QByteArray minute = QTime::currentTime().addSecs(60).toString("HHmm").toLatin1();
    // The first entry lasts beyond then: no pop of the queue makes room meanwhile.
    prepareSessionLasting(1, 120, "ShutSWTime=" + minute + "\r\n");
    ASSERT_TRUE(drive.fill());
    start();
    ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end at " << minute.constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList told = diagnosticLines().filter("wait for room: kept in");
    EXPECT_EQ(told.filter(QRegularExpression("PlayLogs/\\d\\d[A-Z][a-z][a-z]\\d{4}\\.txt")).size(), 1)
        << diagnosticLines().join('\n').toStdString();
    EXPECT_FALSE(keptEntries().isEmpty()) << program.readAll().constData();
}
