#include "platform/FolderEntry.h"

#include "common/TempDrives.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Category folder C:\Media\Movies with the subfolder Drama; C:\Media\outside.mp4
// and C:\Media\Ads\spot.mp4 lie beside it.
TEST(FolderEntry, ANameInsideItsFolderIsConfinedThereAndEveryOtherIsRefused)
{
    TempDrives drives;
    const QString media = drives.drive('C') + "/Media";
    for (const char* file : { "Movies/Drama/Alpha.mp4", "Movies/last.mp4", "outside.mp4", "Ads/spot.mp4" })
        TempDrives::writeFile(media + "/" + file, "x");
    QDir().mkpath(drives.drive('C') + "/Elsewhere");
    ASSERT_TRUE(QFile::link(drives.drive('C') + "/Elsewhere", media + "/Movies/OutLink"));
    ASSERT_TRUE(QFile::link(media + "/outside.mp4", media + "/Movies/Drama/out.mp4"));
    ASSERT_TRUE(QFile::link(media + "/Movies/Drama", media + "/Movies/Series"));
    ASSERT_TRUE(QFile::link(media + "/gone.mp4", media + "/Movies/dangling.mp4"));

    struct Case {
        const char* name;
        const char* path; // empty: refused
    };
    const Case cases[] = {
        { "last.mp4", "C:\\Media\\Movies\\last.mp4" },
        { " Drama\\Alpha.mp4 ", "C:\\Media\\Movies\\Drama\\Alpha.mp4" },
        { "drama\\ALPHA.MP4", "C:\\Media\\Movies\\drama\\ALPHA.MP4" },
        { "Drama/Alpha.mp4", "C:\\Media\\Movies\\Drama\\Alpha.mp4" },
        // Inside, though not there (yet): whether it exists is the caller's question.
        { "Drama\\Later.mp4", "C:\\Media\\Movies\\Drama\\Later.mp4" },
        { "New\\Later.mp4", "C:\\Media\\Movies\\New\\Later.mp4" },
        // A link to another place inside the folder stays inside.
        { "Series\\Alpha.mp4", "C:\\Media\\Movies\\Series\\Alpha.mp4" },
        { "..\\outside.mp4", "" },
        { "Drama\\..\\..\\outside.mp4", "" },
        { "Drama\\..\\last.mp4", "" },
        { "../Ads/spot.mp4", "" },
        { ".\\last.mp4", "" },
        { "C:\\x", "" },
        { "C:outside.mp4", "" },
        { "\\root", "" },
        { "/etc/passwd", "" },
        { "\\\\server\\share\\x.mp4", "" },
        { "Drama\\\\Alpha.mp4", "" },
        { "Drama\\", "" },
        { "", "" },
        { "   ", "" },
        { "Drama\\Al\tpha.mp4", "" },
        // Links that point out of the folder, to a folder or to a file, and one that points nowhere.
        { "OutLink\\x.mp4", "" },
        { "outlink\\X.MP4", "" },
        { "Drama\\out.mp4", "" },
        { "dangling.mp4", "" },
    };
    for (const Case& c : cases) {
        const std::optional<QString> path = FolderEntry::pathIn("C:\\Media\\Movies", c.name);
        EXPECT_EQ(path.value_or(QString()).toStdString(), c.path) << c.name;
    }
}

TEST(FolderEntry, TheFolderIsTakenTrimmedAndNoFolderHoldsNothing)
{
    TempDrives drives;
    TempDrives::writeFile(drives.drive('C') + "/Media/Three/clip.mpg", "x");
    EXPECT_EQ(FolderEntry::pathIn("C:\\Media\\Three ", "clip.mpg"), "C:\\Media\\Three\\clip.mpg");
    EXPECT_EQ(FolderEntry::pathIn(" ", "clip.mpg"), std::nullopt);
    EXPECT_EQ(FolderEntry::pathIn("", "clip.mpg"), std::nullopt);
    // A folder that is not there (a drive not mapped, a folder gone) holds the
    // name lexically: playout waits for such a folder, it does not refuse the entry.
    EXPECT_EQ(FolderEntry::pathIn("Q:\\Gone", "Drama\\a.mpg"), "Q:\\Gone\\Drama\\a.mpg");
    EXPECT_EQ(FolderEntry::pathIn("Q:\\Gone", "..\\a.mpg"), std::nullopt);
}
