/*
 * Checks the selector that adds several library files to the operator's grid in one go. Files are
 * picked from a category's folder in File1, gathered in List1 and then added at the end or
 * inserted at the current row by one of the two cmdDone buttons. A timer loads one video after
 * another, and each becomes a grid row with its measured length. The tests tick that timer by hand
 * and compare the rows, and in one case also the saved queue file.
 */
#include "OperatorToolsFixture.h"
#include "TestClips.h"
#include "core/DataFiles.h"
#include "core/ExtraCategories.h"
#include "core/PlaylistFile.h"
#include "schedule/FileListBox.h"
#include "tools/frmMultiFileSelector.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

class MultiFileAddTest : public OperatorToolsFixture {
protected:
    MultiFileAddTest() { App.MediaFilePattern = "*.MP4;*.MPG"; }

    frmMultiFileSelector* open()
    {
        // Calls the handler itself, so it works whether or not the button is enabled.
        window().cmdMultiple_Click();
        return Forms::find<frmMultiFileSelector>("frmMultiFileSelector");
    }
    // Each name must be in File1 already: findItems gives a null item for a missing one, and it is
    // used unchecked. The old selection is cleared first so that it is not added again.
    static void choose(frmMultiFileSelector* m, const QStringList& names)
    {
        m->File1->clearSelection();
        for (const QString& name : names)
            m->File1->findItems(name, Qt::MatchExactly).value(0)->setSelected(true);
        m->Command1->click();
    }
    // Ticks until the selector stops its timer, at most 20 times, so a run that never ends cannot
    // hang the test.
    static void runTimer(frmMultiFileSelector* m)
    {
        for (int tick = 0; tick < 20 && m->Timer1->isActive(); ++tick)
            m->Timer1_Timer();
    }
};

TEST_F(MultiFileAddTest, AddedRowsCarryTheLengthTheRealPlayerMeasures)
{
    window().txtStartTime->setText("090000");
    // The operator window is loaded by now, but the selector is not, so the selector's own player
    // is a real one and measures the clips.
    RealPlayers real;
    ASSERT_TRUE(real.clip(drives.drive('C') + "/Media/Movies/Short.mp4", 2.5));
    ASSERT_TRUE(real.clip(drives.drive('C') + "/Media/Movies/Long.mp4", 4.5));
    frmMultiFileSelector* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->File1->count(), 0); // nothing before a category
    EXPECT_FALSE(m->cmdDone[0]->isEnabled());

    m->Combo1_Click(0);
    EXPECT_EQ(m->lblMultiCat->text(), "1");
    choose(m, { "Short.mp4", "Long.mp4" }); // in the folder list's order
    choose(m, { "Short.mp4" }); // listed twice: two rows
    EXPECT_EQ(m->List1->count(), 3);
    EXPECT_FALSE(m->Combo1->isEnabled());

    m->cmdDone[0]->click();
    EXPECT_FALSE(m->cmdDone[0]->isEnabled()); // no second run while loading
    EXPECT_FALSE(m->cmdDone[1]->isEnabled());
    m->Timer1_Timer();
    EXPECT_EQ(m->lblStatus->text(), "Loading Video 1");
    runTimer(m);
    EXPECT_EQ(m->lblStatus->text(), "Finished Loading Selected Videos");
    EXPECT_EQ(m->List1->count(), 0);
    EXPECT_TRUE(m->Combo1->isEnabled());

    // Rows() counts the heading as well: three files make four rows, numbered from 1.
    ASSERT_EQ(window().Rows(), 4);
    // The measured 4.5 and 2.5 seconds are stored as 5 and 3. "MULTI" fills the first column until
    // the recalculation puts start times there.
    const QStringList expected[] = {
        { "MULTI", "Long.mp4", "5", "1", "0", "0", "0", "00:00:00", "00:00:05", "", "00100204" },
        { "MULTI", "Short.mp4", "3", "1", "0", "0", "0", "00:00:00", "00:00:03", "", "00100204" },
        { "MULTI", "Short.mp4", "3", "1", "0", "0", "0", "00:00:00", "00:00:03", "", "00100204" },
    };
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(rowTexts(r), expected[r - 1]) << r;

    m->Command3->click();
    // The third row starts after the two before it: 09:00:00 + 5 + 3 = 09:00:08.
    EXPECT_TRUE(window().cell(1, 0).endsWith("09:00:00")) << window().cell(1, 0).toStdString();
    EXPECT_TRUE(window().cell(3, 0).endsWith("09:00:08")) << window().cell(3, 0).toStdString();

    // The recalculation saved the rows: the queue file holds them byte for byte.
    QList<PlaylistEntry> saved;
    const char* names[] = { "Long.mp4", "Short.mp4", "Short.mp4" };
    const qint16 lengths[] = { 5, 3, 3 };
    for (int i = 0; i < 3; ++i) {
        PlaylistEntry e;
        // The time is taken from the grid, as its cell holds more than the clock time checked
        // above. The other fields are spelled out, with To equal to the length because the files
        // play from 0.
        e.Time = window().cell(i + 1, 0);
        e.File = names[i];
        e.Duration = lengths[i];
        e.CAT = 1;
        e.To = lengths[i];
        e.GBARS = "00100204";
        saved << e;
    }
    QFile queue(data("PlayList.Ref"));
    ASSERT_TRUE(queue.open(QIODevice::ReadOnly));
    EXPECT_EQ(queue.readAll(), PlaylistFile::encode(saved));
}

TEST_F(MultiFileAddTest, InsertPutsEachFileAtTheCurrentRow)
{
    TempDrives::writeFile(drives.drive('C') + "/Media/Movies/One.mp4", "x");
    TempDrives::writeFile(drives.drive('C') + "/Media/Movies/Two.mp4", "x");
    addRow({ "", "A.MPG", "10", "1" });
    addRow({ "", "B.MPG", "10", "1" });
    selectRow(2);
    frmMultiFileSelector* m = open();
    preview(); // the window's own player is the recording double
    // This sets the length on the selector's own player, which measures the files: 59.2 is stored
    // as 60.
    static_cast<CadmerDouble*>(m->Cadmer1)->setMediaDuration(59.2);
    m->Combo1_Click(0);
    choose(m, { "One.mp4", "Two.mp4" });
    m->cmdDone[1]->click();
    runTimer(m);
    QStringList files;
    for (int r = 1; r < window().Rows(); ++r)
        files << window().cell(r, 1);
    // One.mp4 takes row 2 and pushes B.MPG down, and Two.mp4 then takes row 3. The chosen order is
    // kept and B.MPG ends up last.
    EXPECT_EQ(files, QStringList({ "A.MPG", "One.mp4", "Two.mp4", "B.MPG" }));
    EXPECT_EQ(rowTexts(2).mid(2, 7), QStringList({ "60", "1", "0", "0", "0", "00:00:00", "00:01:00" }));
}

TEST_F(MultiFileAddTest, CategoryPositionsGiveCodeAndFolder)
{
    TempDrives::writeFile(drives.drive('C') + "/Media/Ads/Soap.mpg", "x");
    QDir(drives.drive('C')).mkpath("Media/News");
    TempDrives::writeFile(drives.drive('C') + "/Media/News/Flash.mpg", "x");
    frmMultiFileSelector* m = open();
    EXPECT_TRUE(QFileInfo::exists(data("extracats.ref"))); // made empty when absent
    EXPECT_TRUE(m->ExtraFolderPaths.isEmpty());
    // Unloaded so that the next open builds the combo again with the extra categories.
    Forms::unload("frmMultiFileSelector");

    ExtraCategories::write(
        App.DataFolder, { { "Sport", "C:\\Media\\Sport" }, { "News", "C:\\Media\\News" } });
    window().LoadExtraCategoriesIfAny();
    m = open();
    // Eleven numbered categories and two extra ones. Position 10 is code 11, the ads, and position
    // 12 is the second extra category, code 102.
    ASSERT_EQ(m->Combo1->count(), 13);
    EXPECT_EQ(m->Combo1->itemText(12), "Extra Cat 2 - News");
    m->Combo1_Click(10);
    EXPECT_EQ(m->lblMultiCat->text(), "11");
    EXPECT_EQ(m->File1->item(0)->text(), "Soap.mpg");
    m->Combo1_Click(12);
    EXPECT_EQ(m->lblMultiCat->text(), "102");
    EXPECT_EQ(m->File1->item(0)->text(), "Flash.mpg");

    // A folder that fails keeps the code of the folder still listed.
    m->Combo1_Click(11); // C:\Media\Sport does not exist
    EXPECT_EQ(m->lblMultiCat->text(), "102");
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    // Unlike the extra category's missing folder just before, this one is reported. In both cases
    // the code stays 102, matching the files still listed.
    Settings.run.CategoryFolders[2] = "Q:\\Nowhere";
    m->Combo1_Click(1);
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please check the Folder Paths...." });
    EXPECT_EQ(m->lblMultiCat->text(), "102");
}
