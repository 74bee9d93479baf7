#include "ScheduleFixture.h"
#include "media/CadmerDouble.h"
#include "schedule/FileListBox.h"
#include "schedule/WizardAdEntry.h"
#include "schedule/frmAdWizard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QDate Tuesday(2024, 6, 4);
const QDate Wednesday(2024, 6, 5);

QStringList adRow(QTableWidget* list, int row)
{
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << list->item(row, c)->text();
    return cells;
}

}

class AdWizardTest : public DayPanelTest {
protected:
    frmAdWizard& openWizard()
    {
        window().Command20->click();
        auto* wizard = Forms::find<frmAdWizard>("frmAdWizard");
        EXPECT_TRUE(wizard && wizard->isVisible());
        return *wizard;
    }
    static void pickSlot(frmAdWizard& w, const QString& time)
    {
        const int row = QTime::fromString(time, "HH:mm").msecsSinceStartOfDay() / 300000 - 1;
        emit w.MSHFlexGrid1->cellClicked(row, 0);
    }
    static void addAd(frmAdWizard& w, const QString& file, double seconds)
    {
        static_cast<CadmerDouble*>(w.Cadmer1)->setMediaDuration(seconds);
        ASSERT_TRUE(w.File1->select(file));
        emit w.File1->itemClicked(w.File1->currentItem());
        w.cmdAdd->click();
    }
};

TEST_F(AdWizardTest, BuildsASlotListAndTheDayShowsIt)
{
    frmAdWizard& w = openWizard();
    EXPECT_EQ(w.windowTitle(), "Ad Wizard - Set Fixed Time Ads to play on All Days");
    EXPECT_EQ(w.Combo1->count(), 8);
    EXPECT_EQ(w.Combo1->currentText(), "Daily");
    EXPECT_EQ(w.MSHFlexGrid1->item(0, 0)->text(), "00:05:00");
    EXPECT_EQ(w.MSHFlexGrid1->item(286, 0)->text(), "23:55:00");
    EXPECT_EQ(w.MSHFlexGrid1->item(107, 0)->text(), "09:00:00");
    EXPECT_EQ(w.MSHFlexGrid1->item(107, 0)->font().bold(), true);
    EXPECT_EQ(w.MSHFlexGrid1->item(5, 0)->foreground().color(), QColor(255, 0, 0)); // 00:30
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.File1->isEnabled());

    pickSlot(w, "09:00");
    EXPECT_EQ(w.Label2->text(), "09:00:00");
    EXPECT_EQ(w.MSHFlexGrid1->item(107, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(w.File1->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    ASSERT_EQ(w.File1->count(), 2);

    auto& player = *static_cast<CadmerDouble*>(w.Cadmer1);
    player.takeCalls();
    addAd(w, "Soap.mpg", 30.0);
    EXPECT_EQ(player.calls().mid(0, 3),
        QStringList({ "Open(\"C:\\Media\\Ads\\Soap.mpg\", 0, 0.5, 0)", "Volume = 0", "Play()" }));
    addAd(w, "Tea.mpg", 14.2);
    EXPECT_EQ(w.ListSaved, 0);
    // A new ad runs until a year from today.
    const QString aYearOn = SchedulePaths::dateText(QDate::currentDate().addYears(1));
    EXPECT_EQ(adRow(w.FlexSel, 0), QStringList({ "1", "Soap.mpg", "01-01-2018", aYearOn, "31" }));
    EXPECT_EQ(adRow(w.FlexSel, 1), QStringList({ "2", "Tea.mpg", "01-01-2018", aYearOn, "15" }));

    // Moving keeps the serial with the place; dates go only into the date columns.
    w.FlexSel->setCurrentCell(1, 1);
    w.UpDown4Up->click();
    EXPECT_EQ(adRow(w.FlexSel, 0), QStringList({ "1", "Tea.mpg", "01-01-2018", aYearOn, "15" }));
    EXPECT_EQ(w.FlexSel->currentRow(), 0);
    w.UpDown4Up->click();
    EXPECT_EQ(w.FlexSel->item(0, 1)->text(), "Tea.mpg");
    w.FlexSel->setCurrentCell(0, 2);
    w.MonthView1_DateClick(QDate(2024, 6, 3));
    EXPECT_EQ(w.FlexSel->item(0, 2)->text(), "03-06-2024");
    EXPECT_EQ(w.FlexSel->item(0, 2)->background().color(), QColor(255, 255, 0));
    w.FlexSel->setCurrentCell(0, 4);
    EXPECT_EQ(w.FlexSel->item(0, 2)->background().color(), QColor(Qt::white));
    w.MonthView1_DateClick(QDate(2024, 6, 9));
    EXPECT_EQ(w.FlexSel->item(0, 4)->text(), "15") << "a date never becomes a length";

    QFile::remove(local("Media/Ads/Tea.mpg"));
    w.Command6->click();
    EXPECT_EQ(w.FlexSel->item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_NE(w.FlexSel->item(1, 1)->foreground().color(), QColor(255, 0, 0));

    w.cmdExit->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(bytes("Pellior3/AdRef/AD-090000.ref"),
        WizardAdEntry({ 1, "Tea.mpg", "03-06-2024", aYearOn, 15 }).toRecord().bytes()
            + WizardAdEntry({ 2, "Soap.mpg", "01-01-2018", aYearOn, 31 }).toRecord().bytes());
    DaySchedulePanel& p = panel();
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "WIZ AD 090000");
    EXPECT_EQ(p.cell(rowOf("09:00"), 3), "46");
    EXPECT_EQ(
        DayFile::read(SchedulePaths::dayFile(p.shownDate()))[rowOf("09:00") - 2].AdTrack, "WIZ AD 090000");

    // Opened again: the slot is marked, and its list comes back.
    frmAdWizard& again = openWizard();
    EXPECT_EQ(again.MSHFlexGrid1->item(107, 1)->text(), "PLAY");
    EXPECT_EQ(again.MSHFlexGrid1->item(107, 1)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(again.MSHFlexGrid1->item(108, 1)->text(), "");
    pickSlot(again, "09:00");
    EXPECT_EQ(again.FlexSel->rowCount(), 2);
    EXPECT_EQ(again.ListSaved, 1);
}

TEST_F(AdWizardTest, WeekdayListsReplaceDailyOnesAndGoneListsLeaveTheGrid)
{
    SlotListFile::write(SchedulePaths::wizardSlotList("090000"), { { 1, "Soap.mpg", "", "", 20 } });
    SlotListFile::write(SchedulePaths::wizardSlotList("235500"), { { 1, "Soap.mpg", "", "", 5 } });
    SlotListFile::write(SchedulePaths::wizardSlotList("000000"), { { 1, "Soap.mpg", "", "", 5 } });
    frmAdWizard& w = openWizard();
    w.Combo1->setCurrentIndex(3);
    emit w.Combo1->activated(3);
    EXPECT_EQ(w.dayCode(), "03");
    EXPECT_EQ(w.MSHFlexGrid1->item(107, 1)->text(), "") << "no Tuesday list yet";
    pickSlot(w, "09:00");
    addAd(w, "Soap.mpg", 9.5);
    addAd(w, "Tea.mpg", 9.5);
    w.cmdSave->click();
    EXPECT_EQ(w.ListSaved, 1);
    EXPECT_EQ(w.MSHFlexGrid1->item(107, 1)->text(), "PLAY");
    w.cmdExit->click();

    DaySchedulePanel& p = showDay(Tuesday);
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "WIZ AD 090003");
    EXPECT_EQ(p.cell(rowOf("09:00"), 3), "20");
    EXPECT_EQ(p.cell(rowOf("09:00"), 6), "1");
    EXPECT_EQ(p.cell(rowOf("09:00"), 7), "AD");
    EXPECT_EQ(p.cell(rowOf("23:55"), 2), "WIZ AD 235500");
    EXPECT_EQ(p.cell(rowOf("00:00"), 2), "") << "the 00:00 slot never takes a wizard list";
    showDay(Wednesday);
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "WIZ AD 090000");
    EXPECT_EQ(p.cell(rowOf("09:00"), 3), "20");

    // Emptying the daily list deletes it; the next showing clears that slot only.
    p.setCell(rowOf("09:05"), 2, "NEIGHBOUR.REF");
    frmAdWizard& edit = openWizard();
    pickSlot(edit, "09:00");
    edit.FlexSel->setCurrentCell(0, 0);
    EXPECT_FALSE(edit.cmdRemove->isEnabled()) << "until an ad is clicked";
    emit edit.FlexSel->cellClicked(0, 0);
    edit.cmdRemove->click();
    EXPECT_EQ(edit.FlexSel->rowCount(), 0);
    edit.cmdSave->click();
    EXPECT_FALSE(QFile::exists(local("Pellior3/AdRef/AD-090000.ref")));
    EXPECT_EQ(edit.MSHFlexGrid1->item(107, 1)->text(), "");
    edit.cmdExit->click();
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "");
    EXPECT_EQ(p.cell(rowOf("09:00"), 3), "0");
    EXPECT_EQ(p.cell(rowOf("09:05"), 2), "NEIGHBOUR.REF");
}

TEST_F(AdWizardTest, UnsavedAddsAreDroppedByADayChangeAndRemoveRenumbers)
{
    SlotListFile::write(SchedulePaths::wizardSlotList("120000"),
        { { 1, "Soap.mpg", "", "", 10 }, { 2, "Tea.mpg", "", "", 10 }, { 3, "Soap.mpg", "", "", 10 } });
    const QByteArray saved = bytes("Pellior3/AdRef/AD-120000.ref");
    frmAdWizard& w = openWizard();
    pickSlot(w, "12:00");
    w.FlexSel->setCurrentCell(0, 1);
    emit w.FlexSel->cellClicked(0, 1);
    w.cmdRemove->click();
    EXPECT_EQ(adRow(w.FlexSel, 0).mid(0, 2), QStringList({ "1", "Tea.mpg" }));
    EXPECT_EQ(adRow(w.FlexSel, 1).mid(0, 2), QStringList({ "2", "Soap.mpg" }));
    emit w.Combo1->activated(2);
    EXPECT_EQ(w.FlexSel->rowCount(), 0);
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.File1->isEnabled());
    w.cmdExit->click();
    EXPECT_EQ(bytes("Pellior3/AdRef/AD-120000.ref"), saved);
    EXPECT_FALSE(QFile::exists(local("Pellior3/AdRef/AD-120002.ref")));

    // Only a date changed: Exit saves nothing.
    frmAdWizard& again = openWizard();
    pickSlot(again, "12:00");
    again.FlexSel->setCurrentCell(0, 3);
    again.MonthView1_DateClick(QDate(2030, 1, 1));
    again.cmdExit->click();
    EXPECT_EQ(bytes("Pellior3/AdRef/AD-120000.ref"), saved);
}

TEST_F(AdWizardTest, MissingSpotAdFolderDisablesTheLists)
{
    Settings.run.AdFolder = "C:\\Media\\Gone";
    frmAdWizard& w = openWizard();
    EXPECT_EQ(MessageSink::shown().last(),
        "Spot Ad Path has changed...  Path : C:\\Media\\Gone as set by you is invalid");
    EXPECT_FALSE(w.File1->isEnabled());
    EXPECT_FALSE(w.MSHFlexGrid1->isEnabled());
    EXPECT_FALSE(w.FlexSel->isEnabled());
    w.close();
    Settings.run.AdFolder = "Q:\\Ads";
    openWizard();
    EXPECT_EQ(MessageSink::shown().last(), "Invalid Ad Path...");
}
