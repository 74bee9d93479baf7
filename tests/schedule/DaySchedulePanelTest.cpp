/*
 * Drives the day panel as a user would, through its cells, buttons, calendar and list chooser, and
 * compares the outcome with the bytes on disk and the messages shown. A day goes from the grid
 * into a file of 289 records, one for each row from 2 to 290, and comes back when it is shown
 * again. A list that runs past midnight also writes the first record of the next day's file.
 * Showing a day reads its file, so a test that needs a prepared day writes it first.
 */
#include "ScheduleFixture.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "schedule/FileListBox.h"
#include "schedule/frmTBPLSelect.h"
#include "support/NoiseBytes.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <sys/stat.h>

namespace {
// Day 5 and month 6 differ, so the names and messages with 05-06-2024 prove that the day comes
// before the month.
const QDate Wednesday(2024, 6, 5);
}

TEST_F(DayPanelTest, OpensOnTodayAndSavesTheDayRecordForRecord)
{
    DaySchedulePanel& p = panel();
    const QString today = SchedulePaths::dateText(QDate::currentDate());
    // isVisibleTo asks whether a widget would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window().Picture16->isVisibleTo(&window()));
    EXPECT_FALSE(window().SSTab1->isVisibleTo(&window()));
    EXPECT_EQ(p.varLblDate->text(), today);
    EXPECT_EQ(p.lblStatus->text(), "Finished Making New Play List for " + today);
    EXPECT_EQ(p.cell(0, 1), "News Track");
    EXPECT_EQ(p.cell(2, 0), "00:00:00");
    EXPECT_EQ(p.cell(289, 0), "23:55:00");
    // The 289 records are 288 slots and the spill row, at 2384 bytes each.
    EXPECT_EQ(dayBytes(QDate::currentDate()).size(), 289 * 2384) << "the day is saved once it is shown";

    showDay(Wednesday);
    // Columns are given by number here: 1 and 4 are the movie list and its seconds, 2 and 3 the ad
    // list and its seconds, 8 and 9 the filler and its code.
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.setCell(rowOf("10:00"), 4, "600");
    p.setCell(rowOf("10:05"), 2, "ADS.REF");
    p.setCell(rowOf("10:05"), 3, "45");
    p.setCell(rowOf("11:00"), 8, "Category 1 - Movies");
    p.setCell(rowOf("11:00"), 9, "1");
    p.PaintGrid();
    p.Command41->click();

    QByteArray expected;
    QStringList lines;
    // The expected file is built record by record. The 600 seconds at 10:00 give three marks, so
    // 10:05 and 10:10 carry NEWS.REF with parts 2 and 3, and the ad's own mark at 10:05 gives way
    // to the movie's. Row 290 has no time, which makes the last text line two bare tabs.
    for (int row = 2; row <= 290; ++row) {
        DayScheduleSlot s;
        s.SlotTime = row <= 289 ? DayGrid::slotTime(row) : QString();
        if (row == rowOf("10:00")) s = { s.SlotTime, "NEWS.REF", "", 600, 0, "NEWS.REF", 1, "MOV", "", 0 };
        if (row == rowOf("10:05")) s = { s.SlotTime, "", "ADS.REF", 0, 45, "NEWS.REF", 2, "MOV", "", 0 };
        if (row == rowOf("10:10")) s = { s.SlotTime, "", "", 0, 0, "NEWS.REF", 3, "MOV", "", 0 };
        if (row == rowOf("11:00")) s = { s.SlotTime, "", "", 0, 0, "", 0, "", "Category 1 - Movies", 1 };
        expected += s.toRecord().bytes();
        lines << s.SlotTime + "\t" + s.MovieTrack + "\t" + s.AdTrack;
    }
    EXPECT_EQ(dayBytes(Wednesday), expected);
    // Saved again unchanged, the file is left as it is.
    const auto inode = [this](const char* file) {
        // A file that is swapped for a new one normally gets another inode number, so an equal
        // number shows that the second save did not replace it.
        struct stat s { };
        ::stat(QFile::encodeName(local(file)).constData(), &s);
        return s.st_ino;
    };
    const auto before = inode("Pellior3/playlists/MV-05-06-2024.ref");
    p.Command41->click();
    EXPECT_EQ(inode("Pellior3/playlists/MV-05-06-2024.ref"), before);
    EXPECT_EQ(TextFile::readLines("C:\\Pellior3\\PlayLogs\\TimeList-05-06-2024.txt"), lines);
    EXPECT_EQ(lines.last(), "\t\t");

    // Another day and back: the grid shows what was saved.
    showDay(Wednesday.addDays(1));
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "");
    showDay(Wednesday);
    EXPECT_EQ(p.lblStatus->text(), "Done Loading Schedule for 05-06-2024");
    EXPECT_EQ(p.Label26->text(), "Program  Date :   05-06-2024");
    for (const auto& [time, column, text] : { std::tuple { "10:00", 1, "NEWS.REF" }, { "10:00", 4, "600" },
             { "10:05", 2, "ADS.REF" }, { "10:05", 3, "45" }, { "10:10", 6, "3" }, { "11:00", 9, "1" } })
        EXPECT_EQ(p.cell(rowOf(time), column), text) << time << " " << column;
    // The record fields filled in above hold no colour, so loading has to check the lists again.
    // The 600 seconds also cover 10:05, which turns pink along with 10:00.
    EXPECT_EQ(p.grid().coverage(rowOf("10:05")), DayGrid::Coverage::MissingMedia)
        << "NEWS.REF does not exist";
}

TEST_F(DayPanelTest, ADayHoldingOnlyItsSpillLoadsItAndSavesAllRecords)
{
    DayScheduleSlot spill { "00:00:00", "CONT:LATE.REF", "", 295, 0, "", 0, "", "", 0 };
    // Only one record is written, as when a list placed on the evening before runs over into a day
    // that has no file yet.
    DayFile::writeFirst(SchedulePaths::dayFile(Wednesday), spill);
    DaySchedulePanel& p = showDay(Wednesday);
    EXPECT_EQ(p.cell(2, 1), "CONT:LATE.REF");
    EXPECT_EQ(p.cell(2, 4), "295");
    // The short file has no record for this row, so the time must come from the grid itself.
    EXPECT_EQ(p.cell(3, 0), "00:05:00") << "the times stay";
    EXPECT_EQ(p.cell(3, 1), "");
    p.Command41->click();
    EXPECT_EQ(dayBytes(Wednesday).size(), 289 * 2384);
}

// The start in time-based mode shows today and saves it at once: a damaged
// day is kept beside the day it is saved as, which holds its good slots.
TEST_F(DayPanelTest, ADamagedDayAtStartIsKeptBesideTheDaySavedInItsPlace)
{
    // The file has 99 whole records, a hundredth cut to 1500 bytes and 5000 bytes of noise. The
    // entry at 07:00 is row 86, record index 84, well inside the whole part, so it must survive.
    QByteArray damaged;
    for (int row = 2; row < 102; ++row)
        damaged += DayScheduleSlot { DayGrid::slotTime(row), row == rowOf("07:00") ? "NEWS.REF" : "", "", 600,
            0, "", 0, "", "", 0 }
                       .toRecord()
                       .bytes()
                       .left(row == 101 ? 1500 : 2384);
    damaged += noiseBytes(5000);
    const QString today = "Pellior3/playlists/MV-" + SchedulePaths::dateText(QDate::currentDate()) + ".ref";
    TempDrives::writeFile(local(today), damaged);

    // The damaged file has to be in place before this call, because opening the panel both reads
    // today's file and saves it again.
    DaySchedulePanel& p = panel();
    EXPECT_EQ(p.cell(rowOf("07:00"), 1), "NEWS.REF");
    // The kept copy must match to the byte, noise included, so nothing of the old file is lost
    // when the day is saved over it.
    EXPECT_EQ(bytes(today + ".damaged"), damaged);
    const QList<DayScheduleSlot> saved = DayFile::read(SchedulePaths::dayFile(QDate::currentDate()));
    ASSERT_EQ(saved.size(), DayFile::RecordsADay);
    EXPECT_EQ(saved[rowOf("07:00") - 2].MovieTrack, "NEWS.REF");
    p.Command41->click();
    // A second copy would mean that the panel still took its own saved file for a damaged one.
    EXPECT_FALSE(QFileInfo::exists(local(today + ".damaged2"))) << "the saved day reads whole";
}

TEST_F(DayPanelTest, ASaveThatCannotCompleteKeepsTheSavedDay)
{
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.setCell(rowOf("10:00"), 4, "600");
    ASSERT_TRUE(p.SaveTimeList());
    // These bytes are the reference for the failed save below, so the first save has to succeed.
    const QByteArray saved = dayBytes(Wednesday);

    // A length its field cannot hold: nothing is written, the day stays shown.
    p.setCell(rowOf("12:00"), 2, "WIZ AD 120000");
    p.setCell(rowOf("12:00"), 3, "40000");
    // This edit is valid on its own. It must stay out of the file too, since one bad row stops the
    // whole save.
    p.setCell(rowOf("10:00"), 1, "OTHER.REF");
    EXPECT_FALSE(p.SaveTimeList());
    EXPECT_EQ(MessageSink::shown().last(),
        "Schedule for 05-06-2024 Not Saved.... The length 40000 in the slot 12:00:00 is too large\rThe saved "
        "schedule is kept");
    EXPECT_EQ(dayBytes(Wednesday), saved);
    // Moving to another day saves the shown one first. That save fails here, so both the panel and
    // the calendar selection must stay on Wednesday, or the unsaved edits would be lost.
    p.MonthView1_DateClick(Wednesday.addDays(1));
    EXPECT_EQ(p.shownDate(), Wednesday);
    EXPECT_EQ(p.MonthView1->selectedDate(), Wednesday);
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "OTHER.REF") << "the edits are still there";

    // A movie list over 30,000 seconds is stored as 30,000, with a message.
    p.setCell(rowOf("12:00"), 3, "0");
    p.setCell(rowOf("10:00"), 4, "30001");
    // The ad length was put right first, so only the movie's 30001 remains. That is capped rather
    // than refused, and the save returns true even though a message is shown.
    EXPECT_TRUE(p.SaveTimeList());
    EXPECT_EQ(MessageSink::shown().last(),
        "Cannot add this playlist OTHER.REF as its too Long....\rShorten the playlist to 8 Hrs and try "
        "again");
    EXPECT_EQ(DayFile::read(SchedulePaths::dayFile(Wednesday))[rowOf("10:00") - 2].MovDur, 30000);

    // A file that cannot be written is reported as not saved.
    QDir(local("Pellior3/playlists")).removeRecursively();
    // The playlists folder was removed just above, and the save must report this rather than claim
    // success.
    EXPECT_FALSE(p.SaveTimeList());
    EXPECT_EQ(MessageSink::shown().last(),
        "Error when Saving Schedule for 05-06-2024 STL 76\rThe saved schedule is kept");
}

TEST_F(DayPanelTest, ChooserPlacesListsAndSpillsIntoTheNextDay)
{
    writeList("LATE.REF", 600);
    DaySchedulePanel& p = showDay(QDate(2024, 12, 31));
    // The next day already holds a schedule: only its first record changes.
    QList<DayScheduleSlot> next(3);
    // The entry in the second record shows whether the spill leaves the rest of the next day
    // alone. The dates also cross a year end, so the next file's name changes in day, month and
    // year.
    next[1].MovieTrack = "KEEP.REF";
    DayFile::write(SchedulePaths::dayFile(QDate(2025, 1, 1)), next);
    const QByteArray nextBefore = dayBytes(QDate(2025, 1, 1));
    // An ad already in the last slot goes over to the next day together with the movie's rest.
    p.setCell(rowOf("23:55"), 2, "BREAK.REF");
    p.setCell(rowOf("23:55"), 3, "30");

    p.setCurrentCell(rowOf("23:55"), 1);
    p.MSHFlexGrid1_DblClick();
    auto* chooser = Forms::find<frmTBPLSelect>("frmTBPLSelect");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->Label1->text(), "Movie Lists");
    EXPECT_TRUE(chooser->Picture1->isVisibleTo(chooser));
    EXPECT_FALSE(chooser->Command2->isEnabled());
    ASSERT_TRUE(chooser->File1->select("LATE.REF"));
    // The signal is emitted directly in place of a mouse double click, with the item that select
    // has just made current.
    emit chooser->File1->itemDoubleClicked(chooser->File1->currentItem());

    EXPECT_FALSE(chooser->isVisible());
    // ListSelectBusy belongs to the class and not to one chooser, so a value left behind would
    // still be there the next time a list is chosen.
    EXPECT_EQ(frmTBPLSelect::ListSelectBusy, 0);
    EXPECT_EQ(p.cell(rowOf("23:55"), 1), "LATE.REF");
    EXPECT_EQ(p.cell(rowOf("23:55"), 4), "600");
    EXPECT_EQ(p.cell(290, 4), "CONT SLOTS 2");
    EXPECT_EQ(p.Row(), 289);
    const QByteArray nextAfter = dayBytes(QDate(2025, 1, 1));
    // Two slots are carried, and the 595 seconds stored are 5 short of 2 x 300. The movie gets the
    // CONT: prefix, while the ad keeps its plain name and its 30 seconds.
    const DayScheduleSlot spill { "00:00:00", "CONT:LATE.REF", "BREAK.REF", 595, 30, "", 0, "", "", 0 };
    EXPECT_EQ(nextAfter.left(2384), spill.toRecord().bytes());
    EXPECT_EQ(nextAfter.mid(2384), nextBefore.mid(2384));

    // A list that exactly fits touches no next day; one without a file gets a single record.
    p.setCurrentCell(rowOf("23:45"), 1);
    p.REFSelected("C:\\Pellior3\\playlists\\movies\\LATE.REF", "LATE.REF", "M", 0);
    EXPECT_EQ(p.cell(290, 4), "CONT SLOTS 0");
    // From 23:45 (row 287) the 600 seconds end on row 290 exactly. The note then says 0 slots, and
    // a count of 0 must not write to the next day.
    EXPECT_EQ(dayBytes(QDate(2025, 1, 1)), nextAfter);
    showDay(QDate(2025, 2, 28));
    p.setCurrentCell(rowOf("23:55"), 1);
    p.REFSelected("C:\\Pellior3\\playlists\\movies\\LATE.REF", "LATE.REF", "M", 0);
    // 2025 is not a leap year, so the day after 28 February is 1 March. With no ad in the last
    // slot, the ad fields of the record stay empty.
    EXPECT_EQ(dayBytes(QDate(2025, 3, 1)),
        (DayScheduleSlot { "00:00:00", "CONT:LATE.REF", "", 595, 0, "", 0, "", "", 0 }.toRecord().bytes()));
}

TEST_F(DayPanelTest, TooLongAListIsRefusedAndTheSlotKeepsItsEntry)
{
    PlaylistEntry a, b;
    a.File = b.File = "Alpha.mpg";
    a.CAT = b.CAT = 1;
    // Either entry alone would fit. Together they make 30001 seconds, one over the limit, so the
    // refusal has to rest on the sum.
    a.Duration = 20000;
    b.Duration = 10001;
    PlaylistFile::write("C:\\Pellior3\\playlists\\ads\\LONG.REF", { a, b });
    writeList("MISSING.REF", 30, false, "Nowhere.mpg");
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 2, "OLD.REF");
    p.setCell(rowOf("10:00"), 3, "60");
    p.setCurrentCell(rowOf("10:00"), 2);
    p.REFSelected("C:\\Pellior3\\playlists\\ads\\LONG.REF", "LONG.REF", "A", 0);
    EXPECT_EQ(MessageSink::shown().last(),
        "Cannot add this playlist C:\\Pellior3\\playlists\\ads\\LONG.REF as its "
        "too Long....\rShorten the playlist to 8 Hrs and try again");
    EXPECT_EQ(p.cell(rowOf("10:00"), 2), "OLD.REF");
    EXPECT_EQ(p.cell(rowOf("10:00"), 3), "60");

    // A list naming a missing file is still placed, with its length counted.
    p.setCurrentCell(rowOf("11:00"), 1);
    p.REFSelected("C:\\Pellior3\\playlists\\movies\\MISSING.REF", "MISSING.REF", "M", 0);
    // The whole message list is searched here because the warning about bad lists comes after this
    // message and is the last one shown.
    EXPECT_TRUE(MessageSink::shown().contains("Invalid Video Nowhere.mpg In Category C:\\Media\\Movies"))
        << MessageSink::shown().join("|").toStdString();
    EXPECT_EQ(p.cell(rowOf("11:00"), 4), "30");
    EXPECT_TRUE(p.grid().movieMissing(rowOf("11:00")));
    // OLD.REF has no list file, so the check that follows the placing names it too, ahead of
    // MISSING.REF because its row comes first.
    EXPECT_TRUE(MessageSink::shown().last().endsWith("\r\nOLD.REF\r\nMISSING.REF"));
}

TEST_F(DayPanelTest, ChooserOffersLivePeriodsForTheMovieTrackOnly)
{
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCurrentCell(rowOf("10:00"), 2);
    p.MSHFlexGrid1_DblClick();
    auto* chooser = Forms::find<frmTBPLSelect>("frmTBPLSelect");
    EXPECT_EQ(chooser->Label1->text(), "Ad Lists");
    EXPECT_EQ(chooser->lblFTYPE->text(), "A");
    // Picture1 is shown for the movie track and must be hidden here, as a live period cannot go
    // into the ad track.
    EXPECT_FALSE(chooser->Picture1->isVisibleTo(chooser));
    chooser->Command3->click();

    p.setCurrentCell(rowOf("10:00"), 1);
    p.MSHFlexGrid1_DblClick();
    // The chooser is looked up again because the form found for the ad track need not be the one
    // now open.
    chooser = Forms::find<frmTBPLSelect>("frmTBPLSelect");
    chooser->Check1->setChecked(true);
    EXPECT_TRUE(chooser->Command2->isEnabled());
    chooser->text1->setText("9");
    chooser->Command2->click();
    EXPECT_EQ(MessageSink::shown().last(), "Duration Cannot be more than 8 hours");
    EXPECT_TRUE(chooser->isVisible());
    chooser->text1->setText("0");
    chooser->Text2->setText("75");
    // The handler is called directly, so the test needs no real change of focus. 75 is not a valid
    // number of minutes and is set back to 0.
    chooser->Text2_LostFocus();
    EXPECT_EQ(chooser->Text2->text(), "0");
    chooser->Command2->click();
    EXPECT_TRUE(chooser->isVisible()) << "a LIVE period of 0 places nothing";
    chooser->text1->setText("2");
    chooser->Text2->setText("30");
    chooser->Command2->click();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "LIVE+");
    // 2 hours and 30 minutes are 7200 + 1800 = 9000 seconds. That is 30 slots, and the cursor
    // moves one further, 31 rows from 10:00 to 12:35.
    EXPECT_EQ(p.cell(rowOf("10:00"), 4), "9000");
    EXPECT_EQ(p.Row(), rowOf("12:35"));

    // Rows 0 and 1 are not slots; a double click on them opens nothing.
    Forms::unload("frmTBPLSelect");
    p.setCurrentCell(1, 1);
    p.MSHFlexGrid1_DblClick();
    // The form was unloaded before the double click, so finding none proves that row 1 did not
    // open it.
    EXPECT_EQ(Forms::find("frmTBPLSelect"), nullptr);
}
