/*
 * Checks how Windows-style paths become local ones and back, and how files are found through them,
 * against drives that a TempDrives object supplies to each test. Folders and files are created
 * through a drive's local path and then asked for by drive letter in another case, so a match
 * shows that the name on disk was looked up. The last test renames and removes entries between
 * lookups, and each of its steps relies on the state the one before left.
 */
#include "common/TempDrives.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(WinPath, MapsDrivesAndMatchesExistingComponentsWithoutCase)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    // Only components that exist take their spelling from disk: playLogs becomes PlayLogs, while
    // the log file, which was not created, keeps the case it was asked with.
    EXPECT_EQ(WinPath::toLocal("C:\\Pellior3\\playLogs\\07Mar2026.txt"),
        drives.drive('C') + "/Pellior3/PlayLogs/07Mar2026.txt");
    EXPECT_EQ(WinPath::toLocal("c:/PELLIOR3/new/Sub"), drives.drive('C') + "/Pellior3/new/Sub");
    EXPECT_EQ(WinPath::toLocal("C:\\"), drives.drive('C'));
    // ".." stops at the drive's root, as it does on Windows.
    EXPECT_EQ(WinPath::toLocal("C:\\..\\..\\x"), drives.drive('C') + "/x");
    // Without a separator after the colon the path still counts from the drive's root.
    EXPECT_EQ(WinPath::toLocal("C:..\\..\\x"), drives.drive('C') + "/x");
    // Traced: a is dropped by the first "..", pellior3 by the second, and the third stays at the
    // root. That a does not exist does not matter.
    EXPECT_EQ(WinPath::toLocal("c:\\pellior3\\.\\a\\..\\..\\..\\Pellior3\\PlayLogs"),
        drives.drive('C') + "/Pellior3/PlayLogs");
    // A path without a drive letter only has its separators turned.
    EXPECT_EQ(WinPath::toLocal(drives.programDir() + "\\pelr.ini"), drives.programDir() + "/pelr.ini");
    EXPECT_EQ(WinPath::toWindows(drives.drive('C') + "/Pellior3/PlayLogs"), "C:\\Pellior3\\PlayLogs");
    EXPECT_EQ(WinPath::toWindows(drives.drive('C')), "C:\\");
    EXPECT_EQ(WinPath::toWindows(drives.programDir()), drives.programDir());
    EXPECT_EQ(WinPath::programFolder(), drives.programDir());
}

TEST(WinPath, DrivesAndExistence)
{
    TempDrives drives;
    drives.drive('e');
    TempDrives::writeFile(drives.drive('C') + "/Data/a.TXT", "x");
    EXPECT_EQ(WinPath::mappedDrives(), (QStringList { "C", "E" }));
    EXPECT_TRUE(WinPath::driveMapped(QChar('E')));
    EXPECT_TRUE(WinPath::fileExists("C:\\data\\A.txt"));
    // A folder of that name is not a file, even though the path exists.
    EXPECT_FALSE(WinPath::fileExists("C:\\data"));
    EXPECT_TRUE(WinPath::folderExists("C:\\DATA"));
    EXPECT_EQ(WinPath::driveOf("e:\\x"), QChar('E'));
    EXPECT_TRUE(WinPath::driveOf("/tmp").isNull());
    try {
        // An unmapped drive is an error, not a plain false, so callers must expect a throw here.
        WinPath::fileExists("Q:\\x.txt");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::BadFileName);
    }
    EXPECT_THROW(WinPath::requireDrive("Q:\\x", Err::PathNotFound), RuntimeError);
    EXPECT_NO_THROW(WinPath::requireDrive("/tmp/x", Err::PathNotFound));
}

// A path is resolved once; a failed look at it resolves it afresh.
TEST(WinPath, AResolvedPathIsLookedForAgainWhenItsFileIsGone)
{
    TempDrives drives;
    TempDrives::writeFile(drives.drive('C') + "/Data/A.TXT", "x");
    EXPECT_EQ(WinPath::toLocal("C:\\data\\a.txt"), drives.drive('C') + "/Data/A.TXT");
    QFile::rename(drives.drive('C') + "/Data/A.TXT", drives.drive('C') + "/Data/a.Txt");
    EXPECT_TRUE(WinPath::fileExists("C:\\data\\a.txt"));
    // The lookup just before has already replaced the old spelling, so toLocal gives the new one.
    EXPECT_EQ(WinPath::toLocal("C:\\data\\a.txt"), drives.drive('C') + "/Data/a.Txt");
    EXPECT_EQ(FileLocation::forRead("C:\\data\\a.txt"), drives.drive('C') + "/Data/a.Txt");
    QFile::rename(drives.drive('C') + "/Data/a.Txt", drives.drive('C') + "/Data/A.txt");
    // No fileExists call comes between this rename and the lookup: forRead notices the stale path
    // by itself.
    EXPECT_EQ(FileLocation::forRead("C:\\data\\a.txt"), drives.drive('C') + "/Data/A.txt");
    QFile::remove(drives.drive('C') + "/Data/A.txt");
    EXPECT_FALSE(WinPath::fileExists("C:\\data\\a.txt"));
    // A folder renamed further up: the file operation fails, and the caller looks again.
    TempDrives::writeFile(drives.drive('C') + "/Data/b.txt", "x");
    EXPECT_EQ(FileLocation::forWrite("C:\\data\\b.txt"), drives.drive('C') + "/Data/b.txt");
    QDir(drives.drive('C')).rename("Data", "DATA");
    EXPECT_EQ(FileLocation::forWrite("C:\\data\\b.txt"), drives.drive('C') + "/DATA/b.txt");
    QDir(drives.drive('C')).rename("DATA", "gone");
    // With no folder left under any spelling, forWrite throws instead of returning a path that
    // cannot be written.
    EXPECT_THROW(FileLocation::forWrite("C:\\data\\b.txt"), RuntimeError);
    EXPECT_FALSE(WinPath::folderExists("C:\\data"));
}
