/*
 * Checks the exact text of the play log, the status files and the debug trace, and which power
 * actions the shutdown check takes. The file tests run on temporary drives and make the folders
 * they need first. Writes go through FileWriteQueue and are done later, so the read helper drains
 * the queue before it opens a file. Times are passed in as arguments, which keeps the results free
 * of the real clock.
 */
#include "common/TempDrives.h"
#include "core/DebugCheckpoint.h"
#include "engine/PlayLog.h"
#include "engine/ScheduledShutdown.h"
#include "platform/FileWriteQueue.h"
#include "platform/RuntimeError.h"
#include "platform/SystemPower.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>

namespace {

const QString dataFolder = QStringLiteral("C:\\Pellior3");

// The file once the writes asked for so far are done.
QByteArray read(const TempDrives& drives, const QString& relative)
{
    FileWriteQueue::drain();
    return TempDrives::readFile(drives.drive('C') + "/Pellior3/" + relative);
}

// The day comes first, so 07/03/2026 is 7 March and belongs to 07Mar2026.txt.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "dd/MM/yyyy HH:mm:ss"); }

}

TEST(PlayLog, SessionLinesHaveTheirExactTexts)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    // The caller pads this column and the log writes it as given: the 19 characters of the date
    // and time get 11 spaces.
    const QString time = QStringLiteral("07/03/2026 10:00:00").leftJustified(30);
    PlayLog::appendSessionHeader(dataFolder, at("07/03/2026 09:59:58"));
    // The flag picks the prefix, MVL for false and ADL for true, and the file name loses its outer
    // spaces.
    PlayLog::appendMediaLine(dataFolder, at("07/03/2026 10:00:01"), false, "  movie 01.mpg ", time);
    PlayLog::appendMediaLine(dataFolder, at("07/03/2026 10:30:01"), true, "ad.mpg", time);
    PlayLog::appendFillerLine(dataFolder, at("07/03/2026 10:31:00"), "C:\\fill", "f1.mpg");
    const QString rule(58, '-');
    const QByteArray expected = (QStringList { " ", "SESSION PLAY LOG", rule,
                                     "Scheduled    -    Actual   -        File    -    Category", rule,
                                     "MVL - 07/03/2026 10:00:01  -  movie 01.mpg - " + time,
                                     "ADL - 07/03/2026 10:30:01  -  ad.mpg - " + time,
                                     "FIL - 07/03/2026 10:31:00  -  C:\\fill\\f1.mpg - FILLER" }
                                     .join("\r\n")
        + "\r\n")
                                     .toLatin1();
    EXPECT_EQ(read(drives, "PlayLogs/07Mar2026.txt"), expected);
}

// Each append picks its file from the time it is given and keeps no session file open, so the
// footer at ten past midnight creates the file of the 8th.
TEST(PlayLog, SessionPastMidnightGoesOnInTheNextDaysFile)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    PlayLog::appendSessionHeader(dataFolder, at("07/03/2026 23:59:00"));
    PlayLog::appendSessionFooter(dataFolder, at("08/03/2026 00:10:00"), "Pellior 3");
    EXPECT_TRUE(read(drives, "PlayLogs/07Mar2026.txt").startsWith(" \r\nSESSION PLAY LOG\r\n"));
    const QByteArray footer = read(drives, "PlayLogs/08Mar2026.txt");
    EXPECT_TRUE(footer.contains("\r\nSESSION OVER AT 00:10:00\r\n"));
    EXPECT_TRUE(footer.contains("DATA COURTESY : Pellior 3 (FROM CORVANE) VER : 3.2407.10\r\n  \r\n"));
}

// PlayLogs is not created here. The error comes out of the append call itself, without a drain, so
// the folder has to be checked before the write is queued.
TEST(PlayLog, MissingFolderRaisesPathNotFound)
{
    TempDrives drives;
    try {
        PlayLog::appendSessionHeader(dataFolder, at("07/03/2026 10:00:00"));
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::PathNotFound);
    }
}

TEST(StatusFiles, PointAndAudioLevelArePrintedNumbers)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    // Halves go to the even neighbour: 125.5 gives 126 but 124.5 gives 124. The rounded number is
    // also the return value.
    EXPECT_EQ(StatusFiles::writePoint(dataFolder, 125.5), 126);
    EXPECT_EQ(read(drives, "point.txt"), " 126 \r\n");
    EXPECT_EQ(StatusFiles::writePoint(dataFolder, 124.5), 124);
    EXPECT_EQ(read(drives, "point.txt"), " 124 \r\n");
    StatusFiles::writeAudioLevel(dataFolder, 30, 12);
    // Levels 30 and 12 come out as 84, twice their sum.
    EXPECT_EQ(read(drives, "au.txt"), " 84 \r\n");
    StatusFiles::deletePoint(dataFolder);
    FileWriteQueue::drain();
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/Pellior3/point.txt"));
}

// On a still the position and the level stay what they were: the files are written once.
TEST(StatusFiles, AnUnchangedTextIsWrittenOnce)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    // Atomic because the hook may run on the thread that does the writes.
    std::atomic<int> writes = 0;
    FileWriteQueue::setBeforeEachWrite([&](const QString&) { ++writes; });
    for (int tick = 0; tick < 5; ++tick) {
        StatusFiles::writePoint(dataFolder, 0.2);
        StatusFiles::writeAudioLevel(dataFolder, 0, 0);
        FileWriteQueue::drain();
    }
    // Five rounds give two writes, one for each file, since 0.2 rounds to the same number every
    // time. The new point below adds the third.
    EXPECT_EQ(writes, 2);
    StatusFiles::writePoint(dataFolder, 1);
    EXPECT_EQ(read(drives, "point.txt"), " 1 \r\n");
    EXPECT_EQ(writes, 3);
    // The hook refers to a local counter, so it must be gone before the test returns.
    FileWriteQueue::setBeforeEachWrite({});
}

TEST(StatusFiles, DebugCheckpointsOnlyWhenTheSettingIsOne)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    DebugCheckpoint::write(dataFolder, 0, "CSS-10.A");
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/Pellior3/PlayLogs/DEBUG.txt"));
    // With the setting at 1 each checkpoint is appended as a line of its own.
    DebugCheckpoint::write(dataFolder, 1, "CSS-10.A");
    DebugCheckpoint::write(dataFolder, 1, "CSS-10.B");
    EXPECT_EQ(read(drives, "PlayLogs/DEBUG.txt"), "CSS-10.A\r\nCSS-10.B\r\n");
}

namespace {
// Records the actions in order instead of ending the test program or the machine.
struct PowerDouble : SystemPower {
    QStringList calls;
    void powerOff() override { calls << "powerOff"; }
    void endProgram() override { calls << "endProgram"; }
};
}

// The hour and minute are compared as four digits of text and the seconds do not count, so
// 06:00:40 matches 0600. A colon or a trailing space prevents the match, and a minute later it is
// too late. When both settings match, the power-off is called before the program's end.
TEST(ScheduledShutdown, MatchesOnlyTheExactMinuteText)
{
    struct Case {
        const char* now;
        const char* pc;
        const char* sw;
        QStringList calls;
    };
    const Case cases[] = {
        { "06:00:40", "0600", "", { "powerOff" } },
        { "23:30:59", "", "2330", { "endProgram" } },
        { "06:00:00", "06:00", "06:00", {} },
        { "12:15:00", "1215", "1215", { "powerOff", "endProgram" } },
        { "12:16:00", "1215", "1215", {} },
        { "00:00:10", "0000 ", "", {} },
    };
    for (const Case& c : cases) {
        PowerDouble power;
        checkScheduledShutdown(QTime::fromString(c.now, "HH:mm:ss"), c.pc, c.sw, power);
        EXPECT_EQ(power.calls, c.calls) << c.now << " " << c.pc << " " << c.sw;
    }
}
