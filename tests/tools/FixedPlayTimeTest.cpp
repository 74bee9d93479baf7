/*
 * Moves a playlist row to a fixed start time and checks how the gap before it is filled. A test
 * builds three rows, selects one, opens the dialog through the menu handler, types a time and
 * clicks Command1. Depending on the gap and the row before, a filler is inserted, an existing
 * filler is lengthened, nothing is added, or the time is refused. Rows() is one more than the
 * number of entries, so three entries give 4.
 */
#include "OperatorToolsFixture.h"
#include "core/PlaylistFile.h"
#include "core/StartUp.h"
#include "platform/VbValue.h"
#include "playlist/TimeText.h"
#include "tools/frmNewPlayTime.h"

#include <QComboBox>
#include <QPushButton>

// Row 1 a film at 12:30:00 today (1800 s), row 2 `second` at 13:00:00
// (`secondLength` s), row 3 a film at 13:30:00 or after.
class FixedPlayTimeTest : public OperatorToolsFixture {
protected:
    // Column 0 holds the start, 1 the file, 2 the length in seconds and 3 the category.
    void makeRows(const QString& second, int secondLength)
    {
        Startup.BuildYear = "2024";
        window().txtStartTime->setText("123000");
        addRow({ at("12:30:00"), "C:\\Media\\Movies\\A.MPG", "1800", "1", "0", "0", "0", "00:00:00",
            "00:30:01" });
        addRow({ at("13:00:00"), second, QString::number(secondLength), "1", "0", "0", "0", "00:00:00",
            "00:10:01" });
        addRow({ at("13:30:00"), "C:\\Media\\Movies\\C.MPG", "600", "1", "0", "0", "0", "00:00:00",
            "00:10:01" });
        window().cmdRecalculate_Click();
        // Drops whatever the setup reported, so the tests see just the dialog's own messages.
        MessageSink::clear();
    }
    QString at(const QString& time) const { return Vb::dateText(today) + " " + time; }

    // The row must be selected before the menu handler runs, since the handler is not told which
    // row to use.
    frmNewPlayTime* open(int row)
    {
        selectRow(row);
        window().mnuFixTime_Click();
        return Forms::find<frmNewPlayTime>("frmNewPlayTime");
    }
    // Sets the time alone; the date stays as the opener filled it from the row.
    void type(frmNewPlayTime* d, const QString& hours, const QString& minutes)
    {
        d->text1->setText(hours);
        d->Text2->setText(minutes);
    }

    // Read once per test, so the rows and the expected texts share one date.
    QDate today = QDate::currentDate();
};

TEST_F(FixedPlayTimeTest, ChecksRunInOrderAndLeaveTheGridAlone)
{
    makeRows("C:\\Media\\Movies\\B.MPG", 1800);
    struct Case {
        QString day, month, year, hours, minutes;
        QString message; // empty: nothing shown
    };
    const QString year = QString::number(today.year());
    // Entries with several errors show the order of the checks. With 32/13/2019 the day is
    // reported first, with 31/13/2019 the year, and with 31/13 of this year the month. 30/02
    // passes those ranges and fails as a date that doesn't exist. A one-digit hour or two-digit
    // year is turned down without a message.
    const Case cases[] = {
        { "01", "01", year, "", "00", "Enter Playtime" },
        { "01", "01", year, "24", "00", "Enter Valid Playtime" },
        { "01", "01", year, "10", "60", "Enter Valid Playtime" },
        { "01", "01", year, "1", "00", "" },
        { "01", "01", "26", "10", "00", "" },
        { "32", "13", "2019", "10", "00", "Enter Valid Date" },
        { "31", "13", "2019", "10", "00", "Enter Valid Year" },
        { "31", "01", QString::number(today.year() + 1), "10", "00", "Enter Valid Year" },
        { "31", "13", year, "10", "00", "Enter Valid Month" },
        { "30", "02", year, "10", "00", "Enter Valid Date" },
    };
    frmNewPlayTime* d = open(3);
    ASSERT_NE(d, nullptr);
    const QStringList before = rowTexts(3);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.day + "/" + c.month + "/" + c.year + " " + c.hours + ":" + c.minutes).toStdString());
        MessageSink::clear();
        d->Text4->setText(c.day);
        d->Text5->setText(c.month);
        d->Text6->setText(c.year);
        type(d, c.hours, c.minutes);
        d->Command1->click();
        EXPECT_EQ(MessageSink::shown(), c.message.isEmpty() ? QStringList() : QStringList { c.message });
        EXPECT_EQ(window().Rows(), 4);
        EXPECT_EQ(rowTexts(3), before);
        // The dialog stays open after a refusal, which lets the loop reuse it for the next case.
        EXPECT_NE(Forms::find("frmNewPlayTime"), nullptr);
    }
}

TEST_F(FixedPlayTimeTest, OpenerFillsTheBoxesFromTheRowsStart)
{
    makeRows("C:\\Media\\Movies\\B.MPG", 1800);
    frmNewPlayTime* d = open(2);
    EXPECT_EQ(d->Text4->text(), today.toString("dd"));
    EXPECT_EQ(d->Text5->text(), today.toString("MM"));
    EXPECT_EQ(d->Text6->text(), today.toString("yyyy"));
    EXPECT_EQ(d->text1->text(), "13");
    EXPECT_EQ(d->Text2->text(), "00");
    EXPECT_EQ(d->Combo1->count(), 11);
    EXPECT_EQ(d->Combo1->itemText(10), "Category 11 - ADS");
    // With nothing chosen the code is 10, the category that an inserted "FILLER - Select" row
    // carries.
    EXPECT_EQ(d->fillerCode(), 10);
}

TEST_F(FixedPlayTimeTest, GapBeforeAFilmInsertsAFillerRow)
{
    makeRows("C:\\Media\\Movies\\B.MPG", 1800);
    frmNewPlayTime* d = open(3);
    // Row 2 starts at 13:00:00 and runs 1800 s, so it ends at 13:30:00. Moving row 3 to 14:00:00
    // leaves 1800 s for the filler.
    type(d, "14", "00");
    d->Command1->click();
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join("|").toStdString();
    ASSERT_EQ(window().Rows(), 5);
    EXPECT_EQ(rowTexts(3),
        QStringList({ at("13:30:00"), "FILLER - Select", "1800", "10", "0", "0", "0", "00:00:00", "00:00:00",
            "", "" }));
    EXPECT_EQ(window().cell(4, 0), at("14:00:00"));
    // The saved list counts from 0, so index 2 is grid row 3, the new filler.
    const PlaylistEntry saved = PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").value(2);
    EXPECT_EQ(saved.File, "FILLER - Select");
    EXPECT_EQ(saved.Duration, 1800);
    EXPECT_EQ(saved.CAT, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find("frmNewPlayTime"), nullptr);
}

TEST_F(FixedPlayTimeTest, FillerBeforeTheRowIsLengthened)
{
    makeRows("FILLER - Category 10 - ", 600);
    frmNewPlayTime* d = open(3);
    type(d, "14", "00");
    d->Command1->click();
    ASSERT_EQ(window().Rows(), 4);
    // The filler now spans 13:00:00 to 14:00:00, which is 3600 s, so no second filler row is
    // needed.
    EXPECT_EQ(window().cell(2, 2), "3600");
    EXPECT_EQ(window().cell(3, 0), at("14:00:00"));
    // The model's rows count from 0: row(1) is grid row 2.
    EXPECT_EQ(window().FlexGModel->row(1).fileBackground, QColor(0, 0, 255));
}

TEST_F(FixedPlayTimeTest, GapsAFillerCannotHoldAreRefusedAndGapZeroInsertsNothing)
{
    makeRows("C:\\Media\\Movies\\B.MPG", 1800);
    frmNewPlayTime* d = open(3);
    // Ten minutes before row 2 ends: the next day's 13:20, 85,800 s away.
    type(d, "13", "20");
    d->Command1->click();
    ASSERT_EQ(MessageSink::shown().size(), 1);
    // A day of 86,400 s less 600 s is 85,800 s, shown as 23:50:00.
    EXPECT_TRUE(MessageSink::shown().first().contains("23:50:00"));
    EXPECT_EQ(window().Rows(), 4);
    EXPECT_EQ(window().cell(3, 0), at("13:30:00"));

    // Exactly the end of row 2, so the gap is 0.
    type(d, "13", "30");
    d->Command1->click();
    EXPECT_EQ(window().Rows(), 4);
    EXPECT_EQ(window().cell(3, 0), at("13:30:00"));
}

TEST_F(FixedPlayTimeTest, FirstRowTakesTheShiftFromItsOldStartWithTheChosenFiller)
{
    makeRows("C:\\Media\\Movies\\B.MPG", 1800);
    window().Combo1->clear();
    window().Combo1->addItems({ "News", "Sport" });
    frmNewPlayTime* d = open(1);
    // The 11 fixed categories are followed by the two from the operator window's Combo1. Index 12
    // is therefore the second extra one, with code 102.
    ASSERT_EQ(d->Combo1->count(), 13);
    d->Combo1->setCurrentIndex(12);
    EXPECT_EQ(d->fillerCode(), 102);
    type(d, "12", "20");
    d->Command1->click();
    ASSERT_EQ(MessageSink::shown().size(), 1); // earlier than the row's old start
    EXPECT_EQ(window().Rows(), 4);

    // No row comes before the first, so the gap is measured from its own old start: 12:30:00 to
    // 12:40:00 is 600 s. The filler takes row 1 and the film moves to row 2.
    type(d, "12", "40");
    d->Command1->click();
    ASSERT_EQ(window().Rows(), 5);
    EXPECT_EQ(rowTexts(1).mid(1, 4), QStringList({ "FILLER - Extra Cat 2 - Sport", "600", "102", "0" }));
    EXPECT_EQ(window().cell(2, 0), at("12:40:00"));
}
