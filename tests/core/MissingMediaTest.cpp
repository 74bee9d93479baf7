/*
 * Checks the report of playlist entries whose media file cannot be found, and the extracats.ref
 * file that supplies the folders of extra categories. A test places media files on a temporary
 * drive C, writes a playlist, calls MissingMedia::writeReport and compares Missing.txt whole or by
 * fragments. An entry's category code picks its folder: 1 uses the category list, 11 the ad
 * folder, 101 the first extra folder. Extra folders reach the report through the Folders argument,
 * so ExtraCategories::load has to run between writing extracats.ref and writing the report.
 */
#include "core/MissingMedia.h"

#include "TestPlaylist.h"
#include "common/TempDrives.h"
#include "core/ExtraCategories.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct MissingMediaTest : testing::Test {
    // drives has to stay declared before data, whose initialiser calls it; members are built in
    // the order of their declaration.
    TempDrives drives;
    QString data = drives.drive('C') + "/Pellior3";
    MissingMedia::Folders folders;

    MissingMediaTest()
    {
        QDir().mkpath(data);
        folders.dataFolder = "C:\\Pellior3";
        // Twelve empty strings, indexed by category code. Slot 0 and slots 5 to 11 stay empty.
        folders.categoryFolders = QStringList(12);
        folders.categoryFolders[1] = "C:\\Media\\Videos";
        folders.categoryFolders[2] = "C:\\Media\\Two";
        // The trailing blank must not keep files in this folder from being found; the clip.mpg
        // entry below depends on that.
        folders.categoryFolders[3] = "C:\\Media\\Three ";
        folders.categoryFolders[4] = "C:\\Media\\Four";
        folders.adFolder = "C:\\Ads";
    }

    void writePlaylist(std::initializer_list<TestEntry> entries)
    {
        writeTestPlaylist("C:\\Pellior3\\PlayList.Ref", entries);
    }

    // Two blanks go in front of each path and loading must strip them, so the folders come back as
    // plain paths.
    void writeExtraCategories(const QStringList& paths)
    {
        QList<ExtraCategories::Category> categories;
        for (const QString& p : paths)
            categories.append({ "TITLE", "  " + p });
        ExtraCategories::write("C:\\Pellior3", categories);
    }

    QByteArray report() const { return TempDrives::readFile(data + "/Missing.txt"); }
};

// Builds the whole expected report around the given body lines: title, column heads between
// dashes, body, dashes and warning, each line ended by CR LF. An empty body gives the report of a
// playlist with nothing missing.
QByteArray lines(const QStringList& body)
{
    const QString dashes(75, u'-');
    QStringList all { "Following Video File Entries are Invalid...", dashes,
        "Video File" + QString(18, ' ') + "Duration" + QString(6, ' ') + "Ad" + QString(12, ' ') + "PlayTime",
        dashes };
    all << body << dashes
        << "WARNING : Please Edit or Delete the above Videos from Playlist before running session to avoid "
           "Session "
           "Halting...";
    return (all.join("\r\n") + "\r\n").toLatin1();
}

}

TEST_F(MissingMediaTest, ReportListsMissingEntriesInPrintZones)
{
    writeExtraCategories({ "C:\\Extra\\Documentaries" });
    EXPECT_EQ(ExtraCategories::load("C:\\Pellior3", folders.extraFolders), 1);
    // Slot 0 is an empty string, so code 101 finds the first extra folder at index 1, its code
    // minus 100.
    EXPECT_EQ(folders.extraFolders, QStringList({ "", "C:\\Extra\\Documentaries" }));
    writePlaylist({ { "17/12/2026 10:00:00", "news1.mpg", 120, 1 },
        { "17/12/2026 10:02:00", "BLANK", 600, 99 }, { "17/12/2026 10:12:00", "river.mpg", 600, 101 } });

    EXPECT_TRUE(MissingMedia::writeReport(folders));
    const QString time1 = "17/12/2026 10:00:00" + QString(11, ' ');
    const QString time3 = "17/12/2026 10:12:00" + QString(11, ' ');
    // Columns start at multiples of 14. The first path has 25 characters and gets 3 blanks to
    // reach 28; the second has 32 and needs 10 to reach 42. Numbers carry a blank on either side,
    // and the time fills 30 characters.
    EXPECT_EQ(report(),
        lines({ "C:\\Media\\Videos\\news1.mpg" + QString(3, ' ') + " 120 " + QString(9, ' ') + " 1 "
                + QString(11, ' ') + time1,
            "C:\\Extra\\Documentaries\\river.mpg" + QString(10, ' ') + " 600 " + QString(9, ' ') + " 101 "
                + QString(9, ' ') + time3 }));
}

TEST_F(MissingMediaTest, PresentFilesAndPseudoEntriesAreNotReported)
{
    // The entry for this clip has code 1, yet the file lies in the folder of slot 3: a file found
    // in another category folder counts as present.
    TempDrives::writeFile(drives.drive('C') + "/Media/Three/clip.mpg", "x");
    TempDrives::writeFile(drives.drive('C') + "/Ads/spot.mpg", "x");
    TempDrives::writeFile(data + "/Missing.txt", "old report");
    writePlaylist({ { "", "clip.mpg", 10, 1 }, { "", "spot.mpg", 10, 11 }, { "", "LIVE", 60, 97 },
        { "", "COMING UP LIST", 10, 98 }, { "", "FILLER 10", 100, 10 } });
    EXPECT_FALSE(MissingMedia::writeReport(folders));
    // With nothing missing the result is false, but the file is still rewritten, so the old report
    // text is gone.
    EXPECT_EQ(report(), lines({}));

    // The name test is exact: a lower-case "blank" with no file is reported.
    writePlaylist({ { "", "blank.mpg", 5, 11 } });
    EXPECT_TRUE(MissingMedia::writeReport(folders));
    EXPECT_TRUE(report().contains("C:\\Ads\\blank.mpg"));
}

// Playout's own judgement: a file in a subfolder is there, a name that leads
// out of its folder names no file of it, whatever lies where it points.
TEST_F(MissingMediaTest, EntriesInSubfoldersArePresentAndNamesLeadingOutAreReported)
{
    TempDrives::writeFile(drives.drive('C') + "/Media/Videos/Drama/Alpha.mpg", "x");
    TempDrives::writeFile(drives.drive('C') + "/Media/outside.mpg", "x");
    TempDrives::writeFile(drives.drive('C') + "/spot.mpg", "x");
    // The three names that lead out point at files that do exist and must still be reported, with
    // folder and name simply joined, as in C:\Ads\..\spot.mpg. The drama entry differs from its
    // file in letter case and is found.
    writePlaylist({ { "", "drama\\ALPHA.mpg", 5, 1 }, { "", "..\\outside.mpg", 5, 1 },
        { "", "C:\\Media\\outside.mpg", 5, 1 }, { "", "..\\spot.mpg", 5, 11 } });
    EXPECT_TRUE(MissingMedia::writeReport(folders));
    EXPECT_FALSE(report().contains("ALPHA")) << report().constData();
    for (const char* line : { "\r\nC:\\Media\\Videos\\..\\outside.mpg ",
             "\r\nC:\\Media\\Videos\\C:\\Media\\outside.mpg ", "\r\nC:\\Ads\\..\\spot.mpg " })
        EXPECT_TRUE(report().contains(line)) << line;
}

TEST_F(MissingMediaTest, EntriesWithoutAFolderOfTheirOwnAreJudgedByTheirOwnName)
{
    // A file of the first entry's name exists; the second entry must not borrow its path.
    TempDrives::writeFile(drives.drive('C') + "/Media/Videos/a.mpg", "x");
    writeExtraCategories({ "C:\\Extra" });
    ExtraCategories::load("C:\\Pellior3", folders.extraFolders);
    // Code 100 leads to the empty slot 0 of the extra folders, so the second entry has no folder
    // to search.
    writePlaylist({ { "", "a.mpg", 5, 1 }, { "", "odd.mpg", 5, 100 } });
    EXPECT_TRUE(MissingMedia::writeReport(folders));
    EXPECT_TRUE(report().contains("\\odd.mpg"));
}

TEST_F(MissingMediaTest, CodesWithoutAFolderSlotAreReportedAndTheReportGoesOn)
{
    // 50 is past the twelve category slots, -1 is below them, and 102 would need index 2 in an
    // extra list of two. An index taken from the code without a range check would run off the
    // list.
    for (qint16 code : { qint16(50), qint16(-1), qint16(102) }) {
        SCOPED_TRACE(code);
        writeExtraCategories({ "C:\\Extra" });
        ExtraCategories::load("C:\\Pellior3", folders.extraFolders);
        writePlaylist({ { "", "gone.mpg", 5, 1 }, { "", "x.mpg", 5, code }, { "", "after.mpg", 5, 1 } });
        EXPECT_TRUE(MissingMedia::writeReport(folders));
        // No folder: the line starts at the name's backslash.
        EXPECT_TRUE(report().contains("\r\n\\x.mpg ")) << report().constData();
        EXPECT_TRUE(report().contains("after.mpg")) << "the entries after it are checked";
        EXPECT_TRUE(report().endsWith("Session Halting...\r\n"));
    }
    folders.extraFolders.clear();
    writePlaylist({ { "", "x.mpg", 5, 101 } });
    EXPECT_TRUE(MissingMedia::writeReport(folders));
    EXPECT_TRUE(report().contains("\\x.mpg"));
}

TEST_F(MissingMediaTest, EntriesOfCodesNinetyToNinetyNineAreReportedLikeAnyMissingFile)
{
    // No folder list was loaded: the codes without a folder still need none.
    folders.extraFolders.clear();
    writePlaylist({ { "17/12/2026 10:00:00", "odd.mpg", 5, 95 }, { "", "other.mpg", 7, 90 },
        { "", "LIVE", 60, 97 }, { "", "last.mpg", 9, 100 } });
    EXPECT_TRUE(MissingMedia::writeReport(folders));
    const QString time1 = "17/12/2026 10:00:00" + QString(11, ' ');
    // These short paths fit one zone of 14 columns: \odd.mpg has 8 characters and gets 6 blanks.
    // An empty time still takes its 30 columns, and the LIVE entry leaves no line.
    EXPECT_EQ(report(),
        lines({ "\\odd.mpg" + QString(6, ' ') + " 5 " + QString(11, ' ') + " 95 " + QString(10, ' ') + time1,
            "\\other.mpg" + QString(4, ' ') + " 7 " + QString(11, ' ') + " 90 " + QString(10, ' ')
                + QString(30, ' '),
            "\\last.mpg" + QString(5, ' ') + " 9 " + QString(11, ' ') + " 100 " + QString(9, ' ')
                + QString(30, ' ') }));
}

TEST_F(MissingMediaTest, ExtraCategoriesKeepTheirListWhenTheFileIsEmpty)
{
    QStringList kept { "", "C:\\Old" };
    // The absent file is created empty, and with no records load returns 0 and leaves the list
    // alone. A missing folder, by contrast, raises an error.
    EXPECT_EQ(ExtraCategories::load("C:\\Pellior3", kept), 0);
    EXPECT_EQ(kept, QStringList({ "", "C:\\Old" }));
    EXPECT_TRUE(QFileInfo(data + "/extracats.ref").isFile());
    EXPECT_THROW(ExtraCategories::load("C:\\Nowhere", kept), RuntimeError);
}

TEST_F(MissingMediaTest, ExtraCategoriesReadTitlesAndPathsAndCountThem)
{
    const QList<ExtraCategories::Category> written { { "  Docs", "C:\\Extra\\Docs " },
        { "Kids", "D:\\Kids" } };
    ExtraCategories::write("C:\\Pellior3", written);
    // A record takes 1444 bytes whatever its texts hold. The blanks around title and path are gone
    // after reading.
    EXPECT_EQ(QFileInfo(data + "/extracats.ref").size(), 2 * 1444);
    const QList<ExtraCategories::Category> read = ExtraCategories::read("C:\\Pellior3");
    EXPECT_EQ(
        read, (QList<ExtraCategories::Category> { { "Docs", "C:\\Extra\\Docs" }, { "Kids", "D:\\Kids" } }));
    EXPECT_EQ(ExtraCategories::count(), 2);
}

TEST_F(MissingMediaTest, ExtraCategoriesAboveTheSixteenBitCountOverflow)
{
    // 32,768 records, as a sparse file: the count raises 6 before any record is read.
    QFile file(data + "/extracats.ref");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One record more than 32767, the largest signed 16-bit number. The error has to come before
    // the list is touched, which the last check confirms.
    ASSERT_TRUE(file.resize(qint64(32768) * ExtraCategories::SlotLength));
    file.close();
    QStringList kept { "", "C:\\Old" };
    try {
        ExtraCategories::load("C:\\Pellior3", kept);
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(kept, QStringList({ "", "C:\\Old" }));
}
