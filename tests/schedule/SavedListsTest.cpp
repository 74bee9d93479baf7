/*
 * Drives the windows for saving, opening and deleting named playlists, and the editor of the live
 * ad list, through their own buttons, and checks the files that result. The helper fills the
 * operator window's grid from a list on disk, and the save test compares each file it saves with
 * the bytes of that list. A choice in a file box takes two steps, select() and then an emitted
 * itemClicked, which the windows react to. Questions to the operator are answered through
 * ReplyRoutes, by the code that DialogHost recorded for the question.
 */
#include "ScheduleFixture.h"
#include "platform/SharedHelpers.h"
#include "schedule/FileListBox.h"
#include "schedule/LiveAdList.h"
#include "schedule/LiveAdListEditor.h"
#include "schedule/frmTBPLOpen.h"
#include "schedule/frmTBPLSave.h"
#include "schedule/frmTBPLSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The operator window's grid holds one entry of a 30-second clip.
void fillPlaylistGrid(frmMovieData& w)
{
    PlaylistEntry e;
    e.Time = "12:00:00";
    e.File = "Alpha.mpg";
    e.Duration = 30;
    e.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\SEED.REF", { e });
    w.OpenREF("C:\\Pellior3\\playlists\\movies\\SEED.REF", 0);
}

}

TEST_F(DayPanelTest, SaveAsWritesNamedListsIntoTheChosenFolder)
{
    frmMovieData& w = window();
    fillPlaylistGrid(w);
    // These bytes are the yardstick for each save below: a saved list must match the list the grid
    // was opened from, byte for byte.
    const QByteArray seed = bytes("Pellior3/playlists/movies/SEED.REF");

    w.lblSelectedfile_Caption = "Morning.mpg";
    w.findChild<QPushButton*>("Command37")->click();
    auto* save = Forms::find<frmTBPLSave>("frmTBPLSave");
    ASSERT_TRUE(save && save->isVisible());
    // The name offered is the selected clip's caption without its extension, until a click on a
    // list in the box replaces it with that list's name.
    EXPECT_EQ(save->Text1->text(), "Morning");
    ASSERT_TRUE(save->File1->select("SEED.REF"));
    emit save->File1->itemClicked(save->File1->currentItem());
    EXPECT_EQ(save->Text1->text(), "SEED");

    const struct {
        const char* name;
        bool ads;
        const char* file;
    } cases[] = { { "News", true, "Pellior3/playlists/ads/News.REF" },
        { "Late.ref", false, "Pellior3/playlists/movies/Late.ref" },
        { "Xref", false, "Pellior3/playlists/movies/Xref.REF" } };
    // News gains .REF, Late.ref keeps the extension it was typed with, and Xref gains .REF because
    // its last three letters are no extension without the dot. The chosen option decides between
    // the ads and movies folders.
    for (const auto& c : cases) {
        panel().Command37_Click();
        save = Forms::find<frmTBPLSave>("frmTBPLSave");
        save->Text1->setText(c.name);
        (c.ads ? save->Option2 : save->Option1)->setChecked(true);
        save->Command1->click();
        EXPECT_FALSE(save->isVisible());
        EXPECT_EQ(bytes(c.file), seed) << c.name;
    }

    // An existing name asks first; Yes overwrites through the kept path.
    panel().Command37_Click();
    save = Forms::find<frmTBPLSave>("frmTBPLSave");
    save->Text1->setText("News");
    save->Option2->setChecked(true);
    // The list saved above is swapped for other bytes, so the check before the reply proves that
    // the click alone wrote nothing.
    QFile::remove(local("Pellior3/playlists/ads/News.REF"));
    TempDrives::writeFile(local("Pellior3/playlists/ads/News.REF"), "old");
    save->Command1->click();
    EXPECT_EQ(DialogHost::lastYesNo().code, "18");
    EXPECT_EQ(DialogHost::lastYesNo().text,
        "File with the name News already exists.... Do you want to overwrite it?");
    EXPECT_EQ(bytes("Pellior3/playlists/ads/News.REF"), "old");
    // 6 is the Yes reply, as in the Windows message box. The route is run by hand, in place of the
    // operator's answer.
    qint32 yes = 6;
    ReplyRoutes::runYesNo("18", yes);
    EXPECT_EQ(bytes("Pellior3/playlists/ads/News.REF"), seed);

    // A name is a file of the list folder: paths are refused and the window stays.
    panel().Command37_Click();
    save = Forms::find<frmTBPLSave>("frmTBPLSave");
    save->Text1->setText("..\\..\\PlayList");
    save->Command1->click();
    EXPECT_TRUE(save->isVisible());
    EXPECT_EQ(MessageSink::shown().last(), "Enter a list name only, without a folder or a drive....");
    save->Text1->clear();
    save->Command1->click();
    EXPECT_TRUE(save->isVisible());
}

TEST_F(DayPanelTest, OpenLoadsANamedListAndSelectDeletesOne)
{
    frmMovieData& w = window();
    writeList("EVENING.REF", 120);
    writeList("BREAK.REF", 30, true);
    w.CommandLoad->click();
    auto* open = Forms::find<frmTBPLOpen>("frmTBPLOpen");
    ASSERT_TRUE(open && open->isVisible());
    EXPECT_FALSE(open->Command1->isEnabled());
    ASSERT_TRUE(open->File2->select("BREAK.REF"));
    emit open->File2->itemClicked(open->File2->currentItem());
    EXPECT_EQ(open->lblfilename->text(), "C:\\Pellior3\\playlists\\ads\\BREAK.REF");
    open->Command1->click();
    EXPECT_FALSE(open->isVisible());
    // The list has one entry, which sits in row 1, so the grid counts 2 rows with row 0 included.
    EXPECT_EQ(w.Rows(), 2);
    EXPECT_EQ(w.cell(1, 1), "Soap.mpg");

    DaySchedulePanel& p = panel();
    // rowOf gives 122 here: 10:00 is 36,000,000 ms after midnight, or 120 steps of five minutes,
    // plus 2.
    p.setCurrentCell(rowOf("10:00"), 1);
    p.MSHFlexGrid1_DblClick();
    auto* select = Forms::find<frmTBPLSelect>("frmTBPLSelect");
    ASSERT_TRUE(select->File1->select("EVENING.REF"));
    emit select->File1->itemClicked(select->File1->currentItem());
    EXPECT_TRUE(select->Command4->isEnabled());
    select->Command4->click();
    EXPECT_EQ(DialogHost::lastYesNo().code, "12");
    qint32 yes = 6;
    ReplyRoutes::runYesNo("12", yes);
    EXPECT_FALSE(QFile::exists(local("Pellior3/playlists/movies/EVENING.REF")));
    // EVENING.REF was the one list in the movies folder, so its deletion empties the box and
    // leaves nothing for Command2 to act on.
    EXPECT_EQ(select->File1->count(), 0);
    EXPECT_FALSE(select->Command2->isEnabled());

    // "Make New" shows the playlist editor in place of the day schedule.
    select->Command1->click();
    EXPECT_FALSE(select->isVisible());
    EXPECT_TRUE(w.SSTab1->isVisibleTo(&w));
    EXPECT_FALSE(w.Picture16->isVisibleTo(&w));
    w.Command43->click();
    EXPECT_TRUE(w.Picture16->isVisibleTo(&w));
}

TEST_F(DayPanelTest, LiveAdListIsEditedAndSavedInRowOrder)
{
    frmMovieData& w = window();
    LiveAdListEditor* editor = LiveAdListEditor::find();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->LiveAdlistGrid->rowCount(), 0);
    EXPECT_EQ(editor->LiveAdlistGrid->columnCount(), 2);

    w.SSTab1->setCurrentIndex(0);
    editor->Command10->click();
    EXPECT_EQ(MessageSink::shown().last(), "You can Add only Videos from Spot Ads Category");
    EXPECT_EQ(editor->LiveAdlistGrid->rowCount(), 0);

    w.SSTab1->setCurrentIndex(10);
    for (const auto& [time, file] :
        { std::pair { "0900", "Soap.mpg" }, { "1230", "Tea.mpg" }, { "18:45", "Soap.mpg" } }) {
        editor->txtLiveAdlistTime->setText(time);
        w.Label31->setText(file);
        editor->Command10->click();
    }
    // The last row moved down stays; moved up it trades places.
    editor->LiveAdlistGrid->setCurrentCell(2, 0);
    editor->UpDown2Down->click();
    EXPECT_EQ(editor->LiveAdlistGrid->item(2, 0)->text(), "18:45");
    editor->UpDown2Up->click();
    EXPECT_EQ(editor->LiveAdlistGrid->item(1, 0)->text(), "18:45");
    EXPECT_EQ(editor->LiveAdlistGrid->currentRow(), 1);
    editor->LiveAdlistGrid->setCurrentCell(0, 0);
    editor->UpDown2Up->click();
    EXPECT_EQ(editor->LiveAdlistGrid->item(0, 0)->text(), "0900");

    editor->cmdSaveLiveAdList->click();
    // The file is the records joined in the order of the rows on screen, so the 18:45 entry moved
    // up comes before 1230; nothing is sorted by time.
    QByteArray expected;
    for (const auto& [time, file] :
        { std::pair { "0900", "Soap.mpg" }, { "18:45", "Soap.mpg" }, { "1230", "Tea.mpg" } })
        expected += LiveAdListEntry { time, file }.toRecord().bytes();
    EXPECT_EQ(bytes("Pellior3/LiveAdList.ref"), expected);

    editor->LoadLiveAdList();
    ASSERT_EQ(editor->LiveAdlistGrid->rowCount(), 3);
    EXPECT_EQ(editor->LiveAdlistGrid->item(2, 0)->text(), "1230");
    // A file name read back is padded with spaces to 180 characters, so it no longer equals the
    // text that was typed in.
    EXPECT_EQ(editor->LiveAdlistGrid->item(2, 1)->text(), QString("Tea.mpg").leftJustified(180));

    // Removing every row and saving leaves no file.
    for (int i = 0; i < 3; ++i) {
        editor->LiveAdlistGrid->setCurrentCell(0, 0);
        editor->Command15->click();
    }
    EXPECT_EQ(editor->LiveAdlistGrid->rowCount(), 0);
    // One more removal, now on the empty grid, must leave it as it is.
    editor->Command15->click();
    editor->cmdSaveLiveAdList->click();
    EXPECT_FALSE(QFile::exists(local("Pellior3/LiveAdList.ref")));
}
