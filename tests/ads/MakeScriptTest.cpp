/*
 * Drives the ad group builder as an operator would, by clicks, keys and buttons, and checks what
 * becomes of the entries, the changed mark in lblChanged and the saved file. The tests open a
 * group through GroupEdits::open, which writes it to disk and picks it in the chooser, so the
 * builder starts with the mark at 0. An edit sets the mark to 1, and Exit then asks before it
 * closes. Saving writes the group back and clears the mark; a failed save leaves it set.
 */
#include "MakeScriptTestFixture.h"
#include "ads/AdGroupFile.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// A group "Day" of `ads` saved and opened through the chooser: nothing changed yet.
class GroupEdits : public MakeScriptTest {
protected:
    frmMakeScript* open(const QStringList& adNames)
    {
        // A builder left from an earlier call is unloaded first, so builder() below finds the one
        // for this group. The entries get no to time, which is why the sixth field of a row reads
        // "" later.
        Forms::unload("frmMakeScript");
        QList<AdGroupEntry> entries;
        for (const QString& ad : adNames) {
            writeAd(ad);
            AdGroupEntry e;
            e.AdFile = ad;
            e.FromDate = "01-Jan-2021";
            e.ToDate = "31-Dec-2030";
            e.FromTime = "0001";
            e.Advertiser = "Adv " + ad;
            entries << e;
        }
        AdGroupFile::write("C:\\Pellior3\\scripts\\Day.sc", entries);
        frmScriptsForEdit* w = chooser();
        EXPECT_TRUE(w->File1->select("Day.sc"));
        w->File1_Click();
        w->Command1->click();
        frmMakeScript* b = builder();
        EXPECT_EQ(b->lblChanged->text(), "0");
        return b;
    }
    static void key(frmMakeScript* b, int qtKey)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(b->FlexGrid1, &event);
    }
};

}

TEST_F(GroupEdits, EveryKindOfEditLeadsToTheExitQuestion)
{
    struct Edit {
        const char* name;
        std::function<void(frmMakeScript*)> run;
    };
    const std::vector<Edit> edits {
        { "add",
            [](frmMakeScript* b) {
                clickAd(b, "A.ad");
                b->cmdAdd->click();
            } },
        { "insert",
            [](frmMakeScript* b) {
                clickAd(b, "A.ad");
                b->cmdIns->click();
            } },
        { "remove",
            [](frmMakeScript* b) {
                clickCell(b, 1, 1);
                b->cmdRemove->click();
            } },
        { "delete key",
            [](frmMakeScript* b) {
                clickCell(b, 2, 1);
                key(b, Qt::Key_Delete);
            } },
        { "move",
            [](frmMakeScript* b) {
                clickCell(b, 1, 1);
                b->UpDown1Down->click();
            } },
        { "advertiser",
            [](frmMakeScript* b) {
                clickCell(b, 1, 6);
                b->txtAdvName->setText("New");
                b->Command5->click();
            } },
        { "dates",
            [](frmMakeScript* b) {
                clickCell(b, 1, 5);
                b->Text1->setText("9:5");
                b->Command6->click();
            } },
        { "paste",
            [](frmMakeScript* b) {
                clickCell(b, 1, 1);
                b->cmdCopy->click();
                b->cmdPaste->click();
            } },
    };
    for (const Edit& edit : edits) {
        frmMakeScript* b = open({ "A.ad", "B.ad" });
        // A copy taken before the edit: the mark alone would not prove that the entries changed.
        const QList<QStringList> before = b->entries();
        edit.run(b);
        EXPECT_NE(b->entries(), before) << edit.name;
        EXPECT_EQ(b->lblChanged->text(), "1") << edit.name;
        b->cmdExit->click();
        EXPECT_EQ(DialogHost::lastYesNo().code, "3") << edit.name;
        EXPECT_EQ(DialogHost::lastYesNo().text, "Ad File is not saved after changes...\n Exit anyway?");
        EXPECT_TRUE(b->isVisible()) << edit.name;
        // Exit only puts the question and returns; the builder stays open until the answer is
        // routed under code "3". 6 is the Yes value of a Windows message box.
        qint32 yes = 6;
        ReplyRoutes::runYesNo("3", yes);
        // Deferred deletions wait for the event loop, which the test does not run. Sending them by
        // hand makes the closed builder really go before it is looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(builder(), nullptr) << edit.name;
    }

    // Unchanged (or saved), Exit closes at once.
    frmMakeScript* b = open({ "A.ad" });
    key(b, Qt::Key_A); // other keys only renumber
    EXPECT_EQ(b->lblChanged->text(), "0");
    b->cmdExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(builder(), nullptr);
}

TEST_F(GroupEdits, MoveSwapsTheLiveRowsAndStopsAtTheEnds)
{
    frmMakeScript* b = open({ "A.ad", "B.ad", "C.ad" });
    // Up from the first row and down from the last do nothing.
    clickCell(b, 1, 1);
    b->UpDown1Up->click();
    clickCell(b, 3, 1);
    b->UpDown1Down->click();
    EXPECT_EQ(ads(b), QStringList({ "A.ad", "B.ad", "C.ad" }));
    EXPECT_EQ(b->lblChanged->text(), "0");

    // An edit made after the click travels with the row, and the neighbour keeps its own.
    clickCell(b, 1, 6);
    b->txtAdvName->setText("Edited");
    b->txtRemark->setText("kept");
    b->Command5->click();
    // No click lies between the two moves: the selection has to follow the row, taking A.ad from 1
    // to 2 to 3.
    b->UpDown1Down->click();
    b->UpDown1Down->click();
    const QList<QStringList> rows = b->entries();
    EXPECT_EQ(ads(b), QStringList({ "B.ad", "C.ad", "A.ad" }));
    EXPECT_EQ(rows[2],
        QStringList({ "3", "A.ad", "01-Jan-2021", "0001", "31-Dec-2030", "", "Edited", "0", "0", "kept" }));
    EXPECT_EQ(rows[0][6], "Adv B.ad");
    // SelectedRow counts from 1 and currentRow from 0, so both name the third entry.
    EXPECT_EQ(b->SelectedRow, 3);
    EXPECT_EQ(b->FlexGrid1->currentRow(), 2);
    EXPECT_EQ(b->FlexGrid1->currentColumn(), 1);
    // A click on a date cell turns Move off.
    clickCell(b, 1, 4);
    EXPECT_FALSE(b->UpDown1->isEnabled());
}

TEST_F(GroupEdits, DeleteKeyInsertAndCopyAtTheirEdges)
{
    frmMakeScript* b = open({ "A.ad" });
    clickCell(b, 1, 1);
    key(b, Qt::Key_Delete);
    EXPECT_EQ(b->entryCount(), 0);
    // The mark is put back by hand so that the next key shows whether it sets it again.
    b->lblChanged->setText("0");
    key(b, Qt::Key_Delete); // nothing left: nothing happens
    EXPECT_EQ(b->lblChanged->text(), "0");
    b->cmdRemove->click(); // Remove still marks the group
    EXPECT_EQ(b->lblChanged->text(), "1");
    b->cmdCopy->click();
    EXPECT_EQ(b->GridCopy->rowCount(), 0);

    b = open({ "A.ad", "B.ad", "C.ad" });
    clickCell(b, 3, 1);
    clickCell(b, 2, 1);
    key(b, Qt::Key_Delete);
    EXPECT_EQ(ads(b), QStringList({ "A.ad", "C.ad" }));
    // C.ad was number 3; serials are renewed after a removal so that they run on from 1 without a
    // gap.
    EXPECT_EQ(b->entries()[1][0], "2");
    // The clicked row was 2; after removing two rows it lies past the end: Insert appends.
    clickCell(b, 2, 1);
    key(b, Qt::Key_Delete);
    clickAd(b, "B.ad");
    b->cmdIns->click();
    EXPECT_EQ(ads(b), QStringList({ "A.ad", "B.ad" }));
    EXPECT_EQ(b->entries()[1][0], "2");
    // Insert at a clicked row pushes that row down.
    clickCell(b, 1, 1);
    clickAd(b, "C.ad");
    b->cmdIns->click();
    EXPECT_EQ(ads(b), QStringList({ "C.ad", "A.ad", "B.ad" }));
    // Copy takes the rows between press and release, top to bottom; Paste appends.
    press(b->FlexGrid1, b->FlexGrid1->model()->index(2, 1), QEvent::MouseButtonPress);
    // Model indexes start at 0, so the press is on entry 3 (B.ad) and the release on entry 2
    // (A.ad). The drag runs upwards, yet A.ad is pasted ahead of B.ad.
    press(b->FlexGrid1, b->FlexGrid1->model()->index(1, 1), QEvent::MouseButtonRelease);
    b->cmdCopy->click();
    b->cmdPaste->click();
    EXPECT_EQ(ads(b), QStringList({ "C.ad", "A.ad", "B.ad", "A.ad", "B.ad" }));
    QStringList serials;
    for (const QStringList& row : b->entries())
        serials << row[0];
    EXPECT_EQ(serials, QStringList({ "1", "2", "3", "4", "5" }));
}

TEST_F(GroupEdits, AnAdvertiserPanelWithoutANameChangesNothing)
{
    frmMakeScript* b = open({ "A.ad" });
    // Opening the panel fills it from the entry. With the name cleared, Command5 drops the whole
    // panel, including the tick in chkDisable: the end date in field 4 stays and the group is not
    // marked as changed.
    clickCell(b, 1, 8);
    EXPECT_EQ(b->txtAdvName->text(), "Adv A.ad");
    EXPECT_EQ(b->txtAmtBilled->text(), "0");
    b->txtAdvName->clear();
    b->chkDisable->setChecked(true);
    b->Command5->click();
    EXPECT_EQ(b->entries()[0][4], "31-Dec-2030");
    EXPECT_EQ(b->lblChanged->text(), "0");
}

TEST_F(GroupEdits, AFailedSaveKeepsTheOldFileAndTheChangedMark)
{
    frmMakeScript* b = open({ "A.ad", "B.ad" });
    const QByteArray before = read("scripts/Day.sc");
    // The removal makes the group in memory differ from the file, one entry here against two on
    // disk, so a write that did get through would show.
    clickCell(b, 1, 1);
    key(b, Qt::Key_Delete);
    // The scripts folder is gone for the moment: the write cannot happen.
    ASSERT_TRUE(QDir(data("")).rename("scripts", "scripts.away"));
    MessageSink::clear();
    b->cmdSave->click();
    EXPECT_EQ(b->lblChanged->text(), "1");
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown()[0].startsWith("Error when saving the Ad Group SSEQ"))
        << MessageSink::shown()[0].toStdString();
    // With the folder back, the old bytes must be there untouched, and a second Save must succeed
    // with the edit that was kept, leaving one entry.
    ASSERT_TRUE(QDir(data("")).rename("scripts.away", "scripts"));
    EXPECT_EQ(read("scripts/Day.sc"), before);
    b->cmdSave->click();
    EXPECT_EQ(b->lblChanged->text(), "0");
    EXPECT_EQ(AdGroupFile::read("C:\\Pellior3\\scripts\\Day.sc").size(), 1);
}
