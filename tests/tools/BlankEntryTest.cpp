/*
 * Works the duration dialog for blackout and live entries through its own widgets and checks what
 * reaches the operator window. A test stores the mode in the session, opens the form through
 * Forms, types a length and leaves by OK or Cancel. Closing only posts the deletion, so the
 * deferred deletes are flushed before Forms is asked whether the dialog is gone.
 */
#include "OperatorToolsFixture.h"
#include "tools/frmBlank.h"

#include <QLabel>
#include <QPushButton>

class BlankEntryTest : public OperatorToolsFixture {
protected:
    // The mode must be in the session before the form is shown, because the dialog gets no
    // argument.
    frmBlank* open(const QString& mode)
    {
        window();
        Session.BlankDialogMode = mode;
        Forms::show("frmBlank");
        return Forms::find<frmBlank>("frmBlank");
    }
};

TEST_F(BlankEntryTest, OkPreparesTheEntryInTheOperatorWindow)
{
    struct Case {
        const char* mode;
        const char* hours;
        const char* minutes;
        const char* total;
        int hotcat;
        const char* item;
        const char* timeLabel;
    };
    // One hour is 3600 s and 30 minutes 1800 s, so 5400; 90 minutes alone give the same. The mode
    // match is case-sensitive: "blank" is taken as LIVE. With 1.5 and x, the total counts 1.5
    // hours and nothing for x, while the label rounds the hours to 02 and keeps the x.
    const Case cases[] = {
        { "BLANK", "1", "30", "5400", 99, "BLANK", "01:30 Hrs" },
        { "LIVE", "1", "30", "5400", 97, "LIVE", "01:30 Hrs" },
        { "blank", "", "90", "5400", 97, "LIVE", ":90 Hrs" },
        { "BLANK", "", "", "", 99, "BLANK", ": Hrs" },
        { "BLANK", "1.5", "x", "5400", 99, "BLANK", "02:x Hrs" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.hours + ":" + c.minutes);
        frmBlank* dialog = open(c.mode);
        ASSERT_NE(dialog, nullptr);
        dialog->txtHrs->setText(c.hours);
        dialog->txtMins->setText(c.minutes);
        EXPECT_EQ(dialog->txtTotal->text(), c.total);
        // Disabled first, so that finding it enabled later proves OK did it.
        window().cmdAdd->setEnabled(false);
        dialog->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Forms::find("frmBlank"), nullptr);
        EXPECT_EQ(window().hotcat, c.hotcat);
        EXPECT_EQ(window().lblMovDurn->text(), c.total);
        EXPECT_EQ(window().Label6->text(), c.item);
        EXPECT_EQ(window().Label7->text(), c.timeLabel);
        EXPECT_EQ(window().lblSelectedfile_Caption, c.item);
        EXPECT_TRUE(window().cmdAdd->isEnabled());
        EXPECT_TRUE(window().CmdIns->isEnabled());
    }
}

TEST_F(BlankEntryTest, CaptionAndColourFollowTheModeAndExitChangesNothing)
{
    frmBlank* live = open("LIVE");
    EXPECT_EQ(live->windowTitle(), "Enter Live Duration");
    EXPECT_EQ(live->palette().color(QPalette::Window), QColor(255, 192, 255));
    live->txtHrs->setText("2");
    // Markers that OK would overwrite; the two hours typed above must not replace them on Cancel.
    window().lblMovDurn->setText("77");
    window().hotcat = 1;
    window().lblSelectedfile_Caption = "ALPHA.MPG";
    live->cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find("frmBlank"), nullptr);
    EXPECT_EQ(window().lblMovDurn->text(), "77");
    EXPECT_EQ(window().hotcat, 1);
    EXPECT_EQ(window().lblSelectedfile_Caption, "ALPHA.MPG");

    EXPECT_EQ(open("BLANK")->windowTitle(), "Enter Blackout Duration");
}
