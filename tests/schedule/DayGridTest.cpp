/*
 * Exercises a day of five-minute slots as it is filled, marked, checked against lists on disk,
 * edited and turned into records. Tests that need a grid build one with its times in place, put
 * entries and their seconds into it by clock time, run the schedule code on it and read the cells
 * back. The list checks work on playlist files alone, and what they report is read from
 * MessageSink. Row numbers tie it all together: slots take rows 2 to 289, row 290 holds the spill
 * note, and a saved record's index is its row less 2.
 */
#include "schedule/DayGrid.h"

#include "ScheduleFixture.h"
#include "schedule/DayCommands.h"
#include "schedule/DayGridMarks.h"
#include "schedule/ListChecks.h"
#include "schedule/SlotPlacement.h"
#include "schedule/WizardAdEntry.h"

#include <QTime>

namespace {

// Midnight is row 2, so 10:00, which is 36,000,000 ms or 120 slots of 300,000 ms, is row 122, and
// 23:55 is row 289. The integer division puts a time inside a slot on that slot's row. Text that
// does not parse gives an invalid QTime, which counts as 0 ms and lands on row 2.
int rowOf(const QString& time)
{
    return QTime::fromString(time, "HH:mm").msecsSinceStartOfDay() / 300000 + 2;
}

DayGrid dayWithTimes()
{
    DayGrid grid;
    grid.setHeadings("News Track");
    grid.fillSlotTimes();
    return grid;
}

// Keeps an entry and its length on one row. Only MovieColumn is paired with MovDurColumn; a
// different column sends the length to AdDurnColumn, so pass just the two track columns.
void put(DayGrid& grid, const QString& time, int column, const QString& title, int seconds)
{
    const int row = rowOf(time);
    grid.setCell(row, column, title);
    grid.setCell(row, column == DayGrid::MovieColumn ? DayGrid::MovDurColumn : DayGrid::AdDurnColumn,
        QString::number(seconds));
}

// "name:part:kind" of each row from `first` to `last`.
QStringList marks(const DayGrid& grid, int first, int last)
{
    // Both ends are included and a row without marks gives "::", so an expected list also proves
    // where a run stops.
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << grid.cell(r, DayGrid::Sup2PlayColumn) + ":" + grid.cell(r, DayGrid::PartNoColumn) + ":"
                + grid.cell(r, DayGrid::MovOrAdColumn);
    return out;
}

}

using DayGridTest = ScheduleTest;

TEST_F(DayGridTest, RunsCountAdAndMovieSecondsRoundedHalfToEven)
{
    // The expected lengths follow seconds / 300 + 1, rounded half to even: 600 gives 3 marks, 450
    // gives 2.5 and so 2, 100 gives 1.33 and so 1. Zero seconds must paint nothing, although the
    // sum alone would give 1.
    const struct {
        int movie, ad;
        QStringList expected; // rows 10:00 .. 10:20
    } cases[] = {
        { 600, 0, { "M:1:MOV", "M:2:MOV", "M:3:MOV", "::", "::" } },
        { 450, 0, { "M:1:MOV", "M:2:MOV", "::", "::", "::" } }, // 2.5 rounds to 2
        { 750, 0, { "M:1:MOV", "M:2:MOV", "M:3:MOV", "M:4:MOV", "::" } }, // 3.5 rounds to 4
        { 100, 0, { "M:1:MOV", "::", "::", "::", "::" } },
        { 0, 0, { "::", "::", "::", "::", "::" } },
        // Both tracks count towards one run; the movie's marks replace the ad's.
        { 300, 300, { "M:1:MOV", "M:2:MOV", "M:3:MOV", "::", "::" } },
    };
    for (const auto& c : cases) {
        DayGrid grid = dayWithTimes();
        put(grid, "10:00", DayGrid::MovieColumn, "M", c.movie);
        if (c.ad) put(grid, "10:00", DayGrid::AdColumn, "A", c.ad);
        // The order matters: old marks go first, then the ads are painted, and the movies last, so
        // that the movie's marks stand where two runs overlap.
        DayGridMarks::clearRuns(grid);
        DayGridMarks::paintAdRuns(grid);
        ASSERT_TRUE(DayGridMarks::paintMovieRuns(grid));
        EXPECT_EQ(marks(grid, rowOf("10:00"), rowOf("10:20")), c.expected) << c.movie << " + " << c.ad;
    }

    // A movie run ends on the 23:55 row; an ad run goes on into the spill-note row.
    DayGrid grid = dayWithTimes();
    // From 20:00 (row 242) 30000 seconds would need 101 marks, but the run is cut at row 289 with
    // mark 48. The ad needs 900 / 300 + 1 = 4 marks from row 288; the movie takes rows 288 and
    // 289, which leaves the ad's third mark on row 290.
    put(grid, "20:00", DayGrid::MovieColumn, "LONG.REF", 30000);
    put(grid, "23:50", DayGrid::AdColumn, "AD.REF", 900);
    // Neither run reaches row 5, so only clearRuns can remove this text.
    grid.setCell(5, DayGrid::Sup2PlayColumn, "stale");
    DayGridMarks::clearRuns(grid);
    DayGridMarks::paintAdRuns(grid);
    DayGridMarks::paintMovieRuns(grid);
    EXPECT_EQ(grid.cell(5, DayGrid::Sup2PlayColumn), "");
    EXPECT_EQ(marks(grid, 288, 290), QStringList({ "LONG.REF:47:MOV", "LONG.REF:48:MOV", "AD.REF:3:AD" }));
}

TEST_F(DayGridTest, CheckColoursSlotsByTheCarryAndNamesBadListsOnce)
{
    writeList("GOOD.REF", 600);
    writeList("BAD.REF", 300, false, "Missing.mpg");
    writeList("ADGOOD.REF", 30, true);
    PlaylistFile::write("C:\\Pellior3\\playlists\\ads\\EMPTY.REF", {});
    // The wizard entry at 12:00 is judged by this slot list, not by a .REF file, and the video it
    // names is missing.
    SlotListFile::write(SchedulePaths::wizardSlotList("120000"), { { 1, "Gone.mpg", "", "", 30 } });

    DayGrid grid = dayWithTimes();
    // Colouring rounds up and adds no extra slot, unlike the run marks: 300 seconds colour one
    // slot and 600 colour two, where 600 seconds get three marks. The seconds in the grid decide
    // this, not the 600 of the list itself.
    put(grid, "01:00", DayGrid::MovieColumn, "GOOD.REF", 300); // one slot
    put(grid, "02:00", DayGrid::MovieColumn, "good.ref", 301); // two slots, any case
    put(grid, "03:00", DayGrid::MovieColumn, "BAD.REF", 600); // pink, and its carry too
    put(grid, "04:00", DayGrid::AdColumn, "EMPTY.REF", 30); // an empty list is bad ...
    put(grid, "04:00", DayGrid::MovieColumn, "NS:GOOD.REF", 30); // ... but the movie check comes last
    put(grid, "05:00", DayGrid::MovieColumn, "ABSENT.REF", 10);
    put(grid, "12:00", DayGrid::AdColumn, "WIZ AD 120000", 30);
    put(grid, "13:00", DayGrid::AdColumn, "ADGOOD.REF", 30);
    put(grid, "14:00", DayGrid::MovieColumn, "LIVE+", 300);

    ListChecker lists(MediaFolders::fromSettings({}));
    const QStringList bad = DayGridMarks::validate(grid, lists);
    // Bad names come in row order. The wizard entry is reported by its code 120000 alone, and
    // LIVE+ is accepted although it has no list file.
    EXPECT_EQ(bad, QStringList({ "BAD.REF", "EMPTY.REF", "ABSENT.REF", "120000" }));

    using C = DayGrid::Coverage;
    // The missing flag belongs to the row that holds the movie entry: 03:05 is pink by carry but
    // not flagged, and 12:00 is pink for its ad, so it is not flagged either.
    const struct {
        const char* time;
        C coverage;
        bool missing;
    } rows[] = { { "00:55", C::None, false }, { "01:00", C::Covered, false }, { "01:05", C::None, false },
        { "02:00", C::Covered, false }, { "02:05", C::Covered, false }, { "02:10", C::None, false },
        { "03:00", C::MissingMedia, true }, { "03:05", C::MissingMedia, false }, { "03:10", C::None, false },
        { "04:00", C::Covered, false }, { "05:00", C::MissingMedia, true },
        { "12:00", C::MissingMedia, false }, { "13:00", C::Covered, false }, { "14:00", C::Covered, false } };
    for (const auto& r : rows) {
        EXPECT_EQ(grid.coverage(rowOf(r.time)), r.coverage) << r.time;
        EXPECT_EQ(grid.movieMissing(rowOf(r.time)), r.missing) << r.time;
    }
    EXPECT_FALSE(QFile::exists(local("Pellior3/playlists/movies/ABSENT.REF"))) << "checking creates nothing";
    EXPECT_EQ(DayGridMarks::warningText({ "A.REF", "120000" }),
        "Warning! At least One Playlist has Invalid Videos...\r\nCheck the Pink colored entires and correct "
        "them "
        "first...\r\n\r\nA.REF\r\n120000");

    // Once the list is repaired the next check finds nothing.
    writeList("BAD.REF", 300);
    ListChecker again(MediaFolders::fromSettings({}));
    // The same grid is checked again, so validate has to take back the colour and the flag that
    // the first check left on 03:00.
    EXPECT_EQ(DayGridMarks::validate(grid, again).count("BAD.REF"), 0);
    EXPECT_EQ(grid.coverage(rowOf("03:00")), C::Covered);
    EXPECT_FALSE(grid.movieMissing(rowOf("03:00")));
}

// A movie-wizard list names its files in a subfolder: the check finds them
// where playout does, and a name that leads out of the folder is bad.
TEST_F(DayGridTest, ListCheckFindsSubfolderEntriesAndRefusesNamesLeadingOut)
{
    // The list below spells this path in another case and with a backslash, so the lookup must
    // cope with both.
    TempDrives::writeFile(local("Media/Movies/Drama/Alpha.mpg"), "x");
    // This file exists, so the count of 1 for OUT.REF comes from the name leading out of the movie
    // folder, not from a missing file.
    TempDrives::writeFile(local("Media/outside.mpg"), "x");
    writeList("DRAMA.REF", 60, false, "drama\\ALPHA.mpg");
    writeList("OUT.REF", 60, false, "..\\outside.mpg");
    ListChecker lists(MediaFolders::fromSettings({}));
    EXPECT_EQ(lists.getAvailabilityOfREF("C:\\Pellior3\\playlists\\movies\\DRAMA.REF"), 0);
    EXPECT_EQ(lists.getAvailabilityOfREF("C:\\Pellior3\\playlists\\movies\\OUT.REF"), 1);
}

TEST_F(DayGridTest, ListCheckFailureCountsTheListCompleteAndSaysGaoref)
{
    PlaylistEntry extra;
    extra.File = "Alpha.mpg";
    extra.CAT = 105; // an extra category that does not exist
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\EXTRA.REF", { extra });
    ListChecker lists(MediaFolders::fromSettings({}));
    // The CONT: prefix in the path must be dropped to reach EXTRA.REF. No folder is set for
    // category 105, so the check fails part way, shows the message and returns 0, the same result
    // as a list with nothing missing.
    EXPECT_EQ(lists.getAvailabilityOfREF("C:\\Pellior3\\playlists\\movies\\CONT:EXTRA.REF"), 0);
    EXPECT_EQ(MessageSink::shown().last(), "Subscript out of range GAOREF");
    ListChecker withExtra(MediaFolders::fromSettings({ "", "", "", "", "C:\\Media\\Movies" }));
    EXPECT_EQ(withExtra.getAvailabilityOfREF("C:\\Pellior3\\playlists\\movies\\EXTRA.REF"), 0);
    // The length lookup reports the same entry in its own way: the message gives the category
    // number, as there is no folder to name.
    EXPECT_EQ(ListLengths::getDurationOfREF(
                  "C:\\Pellior3\\playlists\\movies\\EXTRA.REF", MediaFolders::fromSettings({})),
        0);
    EXPECT_EQ(MessageSink::shown().last(), "Invalid Video Alpha.mpg In Category 105");
}

TEST_F(DayGridTest, SaveConvertsEveryRowFirstAndCapsLongMovies)
{
    DayGrid grid = dayWithTimes();
    put(grid, "10:00", DayGrid::MovieColumn, "HUGE.REF", 30001);
    grid.setCell(DayGrid::SpillRow, DayGrid::MovDurColumn, "CONT SLOTS 2");
    grid.setCell(rowOf("11:00"), DayGrid::AdDurnColumn, "12.5");
    DayGrid::SaveRecords save = grid.toRecords();
    // A badRow of -1 means that every row could be converted. The 289 records are the 288 slots
    // and the spill row.
    ASSERT_EQ(save.badRow, -1);
    ASSERT_EQ(save.records.size(), 289);
    // A movie length over 30000 does not stop the save: 30001 is stored as 30000 and its row is
    // listed, so that the caller can tell the user.
    EXPECT_EQ(save.tooLongRows, QList<int>({ rowOf("10:00") }));
    EXPECT_EQ(save.records[rowOf("10:00") - 2].MovDur, 30000);
    EXPECT_EQ(save.records[rowOf("11:00") - 2].AdDurn, 12);
    EXPECT_EQ(save.records.last().MovDur, 0) << "the spill note is not a number";
    EXPECT_EQ(save.records.last().SlotTime, "");

    put(grid, "23:00", DayGrid::AdColumn, "WIZ AD 230000", 40000);
    save = grid.toRecords();
    // An ad length is not capped like a movie's. 40000 does not fit its field, so the row and
    // column of the failure are returned instead.
    EXPECT_EQ(save.badRow, rowOf("23:00"));
    EXPECT_EQ(save.badColumn, int(DayGrid::AdDurnColumn));
}

TEST_F(DayGridTest, PlacingWalksTheRunAndCountsWhatSpillsPastMidnight)
{
    // From 300 seconds up, the end row is the start plus seconds / 300 + 1: 600 at 10:00 moves
    // three rows to 10:15, while 250 stays put. From 23:55 (row 289) 600 would reach row 292, so
    // the cursor is held at 289 and the 2 rows beyond 290 are carried. Reaching 290 exactly still
    // writes a note, with a count of 0.
    const struct {
        const char* at;
        qint64 seconds;
        const char* endsAt;
        const char* note; // spill-note row, column 4
        int carried;
    } cases[] = {
        { "10:00", 250, "10:00", "", 0 },
        { "10:00", 600, "10:15", "", 0 },
        { "23:45", 600, "23:55", "CONT SLOTS 0", 0 },
        { "23:55", 600, "23:55", "CONT SLOTS 2", 2 },
        { "23:40", 900, "23:55", "CONT SLOTS 0", 0 },
        { "23:55", 299, "23:55", "", 0 },
        { "10:00", 9000, "12:35", "", 0 },
        { "10:00", 0, "10:00", "", 0 },
    };
    for (const auto& c : cases) {
        DayGrid grid = dayWithTimes();
        const SlotPlacement::Result r
            = SlotPlacement::place(grid, rowOf(c.at), DayGrid::MovieColumn, "LIST", true, c.seconds);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.row, rowOf(c.endsAt)) << c.at << " " << c.seconds;
        EXPECT_EQ(r.column, int(DayGrid::MovDurColumn));
        EXPECT_EQ(grid.cell(DayGrid::SpillRow, DayGrid::MovDurColumn), c.note) << c.at << " " << c.seconds;
        EXPECT_EQ(r.carried, c.carried);
        EXPECT_EQ(grid.cell(rowOf(c.at), DayGrid::MovDurColumn), QString::number(c.seconds));
    }

    // Longer than 30,000 seconds: refused, the cell keeps the entry it had.
    DayGrid grid = dayWithTimes();
    put(grid, "10:00", DayGrid::AdColumn, "OLD.REF", 60);
    const SlotPlacement::Result r
        = SlotPlacement::place(grid, rowOf("10:00"), DayGrid::AdColumn, "NEW.REF", false, 30001);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(grid.cell(rowOf("10:00"), DayGrid::AdColumn), "OLD.REF");
    EXPECT_EQ(grid.cell(rowOf("10:00"), DayGrid::AdDurnColumn), "60");
    // The limit itself is allowed: 30000 is placed where 30001 was refused.
    EXPECT_FALSE(
        SlotPlacement::place(grid, rowOf("10:00"), DayGrid::AdColumn, "OK.REF", false, 30000).refused);

    // Despite its name, GetNearestSlot rounds down: 14:37:50 is closer to 14:40 but gives 14:35.
    // This also keeps 23:59:59 within the day.
    for (const auto& [time, slot] : { std::pair { "14:37:50", "14:35:00" }, { "09:04:59", "09:00:00" },
             { "23:59:59", "23:55:00" }, { "00:00:00", "00:00:00" } })
        EXPECT_EQ(SlotPlacement::GetNearestSlot(QTime::fromString(time, "HH:mm:ss")), slot);
    EXPECT_EQ(SlotPlacement::getdayofweek(QDate(2024, 6, 2)), "Sunday");
}

TEST_F(DayGridTest, TrackCommandsWorkByKind)
{
    DayGrid grid = dayWithTimes();
    // Non-stop marks: twice gives two prefixes, removal takes both; wizard entries are never marked.
    EXPECT_EQ(DayCommands::markNonStop(DayCommands::markNonStop("NEWS.REF")), "NS:NS:NEWS.REF");
    EXPECT_EQ(DayCommands::removeNonStop("NS:NS:NEWS.REF"), "NEWS.REF");
    EXPECT_EQ(DayCommands::markNonStop("WIZ AD 100000"), "WIZ AD 100000");
    EXPECT_EQ(DayCommands::markNonStop("  "), "  ");

    // A filler run removed from its middle clears the rest below, not the rows above.
    DayCommands::fillFiller(grid, rowOf("23:00"), 2, "Category 9 - Fill", 9);
    EXPECT_EQ(grid.cell(rowOf("23:55"), DayGrid::FillerColumn), "Category 9 - Fill");
    EXPECT_EQ(grid.cell(DayGrid::SpillRow, DayGrid::FillerColumn), "") << "the fill stops after 23:55";
    // Removing a filler clears its code as well as its text, from the given row down to the end of
    // the run, which is why 23:55 is read back below.
    EXPECT_EQ(
        DayCommands::remove(grid, rowOf("23:30"), DayGrid::FillerColumn), DayCommands::RemoveResult::Done);
    EXPECT_EQ(grid.cell(rowOf("23:25"), DayGrid::FillerColumn), "Category 9 - Fill");
    EXPECT_EQ(grid.cell(rowOf("23:30"), DayGrid::FillerColumn), "");
    EXPECT_EQ(grid.cell(rowOf("23:55"), DayGrid::FillerNoColumn), "0");
    put(grid, "09:00", DayGrid::AdColumn, "WIZ AD 090000", 30);
    // A wizard ad cannot be removed from here. The caller gets a result of its own for that case,
    // and the cell must stay as it was.
    EXPECT_EQ(DayCommands::remove(grid, rowOf("09:00"), DayGrid::AdColumn),
        DayCommands::RemoveResult::WizardRefused);
    EXPECT_EQ(grid.cell(rowOf("09:00"), DayGrid::AdColumn), "WIZ AD 090000");

    // Filler codes: categories 1..10, then the spot-ad folder 100 and extra categories 101...
    EXPECT_EQ(DayCommands::fillerCodeAt(0), 1);
    EXPECT_EQ(DayCommands::fillerCodeAt(9), 10);
    // Codes jump from 10 to 100, so a list index must go through fillerCodeAt: index 12 is 100 +
    // 2, not 13.
    EXPECT_EQ(DayCommands::fillerCodeAt(10), 100);
    EXPECT_EQ(DayCommands::fillerCodeAt(12), 102);

    // Fine tune: the point is the movie list's seconds played when the break begins.
    put(grid, "10:00", DayGrid::MovieColumn, "NEWS.REF", 3600);
    put(grid, "10:10", DayGrid::AdColumn, "A1.REF", 120);
    put(grid, "10:20", DayGrid::AdColumn, "A2.REF", 60);
    // Four slots lie between 10:00 and 10:20, 1200 seconds in all. The 120 seconds of the 10:10 ad
    // did not play the movie list, so the point is 1080; the break's own 60 seconds are not taken
    // off.
    EXPECT_EQ(DayCommands::fineTunePoint(grid, rowOf("10:20")).point, 300 * 4 - 120);
    EXPECT_EQ(DayCommands::fineTunePoint(grid, rowOf("10:20")).title, "NEWS.REF");
    put(grid, "10:00", DayGrid::AdColumn, "A0.REF", 30);
    // A break in the same slot as the movie starts with it, so the point is 0. In contrast, 10:05
    // has no ad and is reported as not found.
    EXPECT_EQ(DayCommands::fineTunePoint(grid, rowOf("10:00")).point, 0);
    EXPECT_FALSE(DayCommands::fineTunePoint(grid, rowOf("10:05")).found);
    EXPECT_EQ(DayCommands::fineTunePoint(grid, rowOf("09:00")).title, "") << "no movie above the break";
}
