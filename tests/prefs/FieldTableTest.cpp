// The field table drives both the load and Save: every control shows its
// field, Save writes every key in order to its file with its field, and a
// refused Save leaves every file as it was.
#include "PrefFixture.h"
#include "platform/SecretCode.h"
#include "prefs/PrefControls.h"
#include "prefs/PrefFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using PrefFields::Load;
using PrefFields::Row;
using PrefFields::Save;

QWidget* control(frmPref& dialog, const Row& row) { return dialog.findChild<QWidget*>(row.control); }

bool isTick(const Row& row) { return row.load == Load::Tick1 || row.load == Load::TickAsIs; }

class FieldTable : public PrefFixture {
protected:
    // Every field the table fills by rule gets a value of its own.
    void giveEveryFieldAValue()
    {
        for (const Row& row : PrefFields::rows()) {
            if (isTick(row))
                storeNumber(row.field, 1);
            else if (row.load == Load::NumberBox)
                storeNumber(row.field, row.order + 100);
            else if (row.load == Load::Text)
                *std::get<QString*>(row.field) = QString("text%1").arg(row.order);
        }
        Settings.playout.TimeBasedPlayout = 0; // ticked, it would untick "Always skip Videos on delays"
    }

    QString edition() const { return data("pelr.ini"); }
    QString drive() const { return drives.programDir() + "/drive.ini"; }
    QString poll() const { return data("Poll.ini"); }
    QString resolution() const { return drives.programDir() + "/Resolution.ini"; }
    QString point() const { return data("point.txt"); }
    QList<QByteArray> allFiles() const
    {
        return { read(edition()), read(drive()), read(poll()), read(resolution()), read(point()) };
    }
};

}

TEST_F(FieldTable, EveryControlShowsItsField)
{
    giveEveryFieldAValue();
    frmPref& dialog = open();
    ASSERT_TRUE(dialog.LoadDone);
    int checked = 0;
    for (const Row& row : PrefFields::rows()) {
        QWidget* box = control(dialog, row);
        if (row.load == Load::Custom) continue;
        ASSERT_NE(box, nullptr) << row.control;
        const int expectedState = row.order == 27 ? 0 : 1;
        if (isTick(row)) {
            EXPECT_EQ(PrefControls::state(box), expectedState) << row.control;
        } else if (row.load == Load::NumberBox) {
            EXPECT_EQ(PrefControls::text(box), QString::number(row.order + 100)) << row.control;
        } else {
            EXPECT_EQ(PrefControls::text(box), QString("text%1").arg(row.order)) << row.control;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 66);
    EXPECT_EQ(dialog.lblSkinName->toolTip(), "text54");
}

TEST_F(FieldTable, SaveWritesEveryKeyInOrderToItsFileWithItsField)
{
    Settings.nowNext.PollY = 1;
    Settings.nowNext.PollN = 2;
    frmPref& dialog = open();
    // The operator's changes: every tick on, every number box its row number, every text its own.
    for (const Row& row : PrefFields::rows()) {
        QWidget* box = control(dialog, row);
        if (row.save == Save::Tick1 || row.save == Save::Ticked)
            PrefControls::setState(box, 1);
        else if (row.save == Save::NumberBox || row.save == Save::Strict)
            PrefControls::setText(box, QString::number(row.order));
        else if (row.save == Save::Text)
            PrefControls::setText(box, QString("t%1").arg(row.order));
        else if (row.save == Save::Trimmed)
            PrefControls::setText(box, QString("  t%1 ").arg(row.order));
    }
    dialog.txtSHUTTime->setText("0230");
    dialog.txtSwTime->setText("2359");
    dialog.txtPhoneCode->setText("0012345");
    dialog.OptionDisplay[1]->setChecked(true);
    dialog.OptionAudio[2]->setChecked(true);
    dialog.Check7->setChecked(true);
    dialog.OptionDSL->setChecked(true);
    dialog.OptionRes[0]->setChecked(true);
    Settings.run.PlayPosition = 42;
    dialog.Command8_Click(); // the counter shows 0052
    // The poll fetch moved the counts while the dialog was open.
    Settings.nowNext.PollY = 7;
    Settings.nowNext.PollN = 3;

    dialog.cmdOK_Click();
    EXPECT_FALSE(dialog.picMsg->isVisibleTo(&dialog)) << dialog.lblmsg->text().toStdString();

    QStringList expected { "[General]" };
    for (const Row& row : PrefFields::rows()) {
        if (row.file != PrefFields::File::Edition) continue;
        QString text;
        switch (row.save) {
        case Save::Tick1:
        case Save::Ticked:
            text = "1";
            break;
        case Save::NumberBox:
        case Save::Strict:
            text = QString::number(row.order);
            break;
        default:
            text = QString("t%1").arg(row.order);
        }
        if (row.order == 1) text = Settings.playout.SecretPhoneCode;
        if (row.order == 3) text = "0230";
        if (row.order == 4) text = "2359";
        if (row.order == 14) text = "0"; // unticked with "Time Based Playout" ticked
        if (row.order == 24) text = "2";
        if (row.order == 25) text = "2";
        if (row.order == 26) text = "2";
        expected << QString(row.key) + "=" + text;
    }
    EXPECT_EQ(QString::fromLatin1(read(edition())), expected.join("\r\n") + "\r\n");
    EXPECT_EQ(read(drive()), "[General]\r\nNetworkDrivename=t8\r\n");
    EXPECT_EQ(read(poll()), "[General]\r\nPollY=7\r\nPollN=3\r\n");
    EXPECT_EQ(read(resolution()), "[General]\r\nResolution=800\r\n");
    EXPECT_EQ(read(point()), " 52 \r\n");

    // Each field took its value in the same step.
    EXPECT_TRUE(SecretCode::matches(Settings.playout.SecretPhoneCode, 12345)) << "leading zeros do not count";
    EXPECT_TRUE(dialog.txtPhoneCode->text().isEmpty()) << "the code is never shown";
    for (const Row& row : PrefFields::rows()) {
        if (row.save == Save::NumberBox || row.save == Save::Strict) {
            EXPECT_EQ(numberOf(row.field), row.order) << row.key;
        } else if (row.save == Save::Tick1 || row.save == Save::Ticked) {
            EXPECT_EQ(numberOf(row.field), row.order == 14 ? 0 : 1) << row.key;
        } else if ((row.save == Save::Text || row.save == Save::Trimmed) && row.order > 4) {
            EXPECT_EQ(*std::get<QString*>(row.field), QString("t%1").arg(row.order)) << row.key;
        }
    }
    EXPECT_EQ(App.DataDrive, "t8");
    EXPECT_EQ(Settings.playout.DisplayUnitNumber, 2);
    EXPECT_EQ(Settings.playout.AudioUnitNo, 2);
    EXPECT_EQ(Settings.playout.DIRECTSTART, 2);
    EXPECT_EQ(Settings.scroll.DefaultScrollTop, 32);
    EXPECT_EQ(dialog.txtPollY->text(), "7");
    EXPECT_EQ(App.Resolution, 800);
    EXPECT_EQ(App.ScaleX, 1.0);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.cmdCancel->isEnabled());
}

TEST_F(FieldTable, ARefusedSaveWritesNothing)
{
    struct Case {
        const char* control;
        QString text;
        QString message;
    };
    const QString time = "Shut down time must be in HHMM format Eg : 0230 or 1430 or 0030 ";
    const QString code = "Telephone Access Password has to be a 7 digit number";
    const QString hz = "Please enter a number from -32768 to 32767 for Refresh Rate";
    const Case cases[] = {
        { "txtSHUTTime", "2400", time },
        { "txtSHUTTime", "0060", time },
        { "txtSHUTTime", "930", time },
        { "txtSHUTTime", "12345", time },
        { "txtSHUTTime", "ab12", time },
        { "txtSwTime", "2400", time },
        { "txtPhoneCode", "123456", code },
        { "txtPhoneCode", "12345678", code },
        { "txtPhoneCode", "5", code },
        { "txtPhoneCode", "12a4567", code },
        { "Label9", "", "Please select the scroll file and try again" },
        { "txtHz", "", hz },
        { "txtHz", "fifty", hz },
        { "txtHz", "40000", hz },
        { "txtEmSize", "99999", "Please enter a number from -32768 to 32767 for Poll Font Size" },
        { "txtBannerSWFWidth", "3000000000",
            "Please enter a number from -2147483648 to 2147483647 for SWF Banner WD" },
        { "txtScrollTop", "1e400", "Please enter a number for Default Scroll Top" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " = " + c.text.toStdString());
        TempDrives::writeFile(edition(), "[General]\r\nRefHz=50\r\n");
        TempDrives::writeFile(drive(), "[General]\r\nNetworkDrivename=C\r\n");
        TempDrives::writeFile(poll(), "[General]\r\nPollY=1\r\n");
        TempDrives::writeFile(resolution(), "[General]\r\nResolution=800\r\n");
        TempDrives::writeFile(point(), " 12 \r\n");
        const QList<QByteArray> before = allFiles();
        Settings.playout.RefHz = 50;
        Settings.scroll.ScrollFileForSession = "group.sc";
        frmPref& dialog = open();
        dialog.Check1->setChecked(true);
        PrefControls::setText(dialog.findChild<QWidget*>(c.control), c.text);
        if (QString(c.control) != "txtHz") dialog.txtHz->setText("60");

        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.lblmsg->text(), c.message);
        EXPECT_TRUE(dialog.picMsg->isVisibleTo(&dialog));
        EXPECT_EQ(allFiles(), before);
        EXPECT_EQ(Settings.playout.RefHz, 50);
        dialog.Command11_Click();
        EXPECT_FALSE(dialog.picMsg->isVisibleTo(&dialog));
        Forms::unload("frmPref");
    }
}

TEST_F(FieldTable, EdgeValuesThatPass)
{
    struct Case {
        const char* shut;
        const char* code;
        bool scrolls;
    };
    for (const Case& c :
        { Case { "", "", false }, Case { "2359", "0", false }, Case { "0000", "", false } }) {
        frmPref& dialog = open();
        dialog.txtSHUTTime->setText(c.shut);
        dialog.txtPhoneCode->setText(c.code);
        dialog.Check1->setChecked(c.scrolls);
        dialog.cmdOK_Click();
        EXPECT_FALSE(dialog.picMsg->isVisibleTo(&dialog)) << dialog.lblmsg->text().toStdString();
        EXPECT_EQ(Settings.playout.ShutPCTime, c.shut);
        Forms::unload("frmPref");
    }
    EXPECT_EQ(Settings.playout.SecretPhoneCode, "0");
}
