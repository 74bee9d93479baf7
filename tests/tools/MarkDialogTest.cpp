/*
 * Checks the dialog that marks an in and an out point on a clip, in both of its modes. Library
 * mode opens from cmdMIMO and shows the chosen length in the operator window; row mode opens with
 * the M key, starts from the grid row's range and writes it back on OK. The first three tests use
 * a recording double as the preview: they set its length and position by hand and read stops and
 * seeks from its call log. The last test plays a real clip.
 */
#include "OperatorToolsFixture.h"
#include "TestClips.h"
#include "support/ServeUntil.h"
#include "tools/frmMark.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSlider>

class MarkDialogTest : public OperatorToolsFixture {
protected:
    frmMark* openLibrary(double duration)
    {
        // The length is set before the click because the dialog sizes its slider as it opens. The
        // button is enabled first because a disabled one ignores click().
        preview().setMediaDuration(duration);
        window().cmdMIMO->setEnabled(true);
        window().cmdMIMO->click();
        return Forms::find<frmMark>("frmMark");
    }
    void pressM()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
        QCoreApplication::sendEvent(window().FlexG, &key);
    }
    bool seeks(const QStringList& calls) { return calls.filter("Position").size() > 0; }
};

TEST_F(MarkDialogTest, LibraryModeMarksARangeForTheSelectedItem)
{
    frmMark* m = openLibrary(100.4);
    ASSERT_NE(m, nullptr);
    // A started second counts in full: 100.4 gives 101, shown as 00:01:41.
    EXPECT_EQ(m->Slider1->maximum(), 101);
    EXPECT_EQ(m->lblTotal->text(), "00:01:41");
    EXPECT_FALSE(m->cmdAdd->isHidden());
    EXPECT_FALSE(m->cmdins->isHidden());
    EXPECT_TRUE(m->cmdOK->isHidden());
    EXPECT_EQ(preview().monitorWindows(), QList<QWidget*>({ m->PicMIMOPreview }));
    EXPECT_TRUE(preview().calls().contains("Stop()")) << preview().calls().join("|").toStdString();

    // A slider at 0 never moves the preview.
    m->Slider1->setValue(5);
    // Empties the call log, so that the next takeCalls holds just what the move to 0 caused.
    preview().takeCalls();
    m->Slider1->setValue(0);
    EXPECT_FALSE(seeks(preview().takeCalls()));

    m->Slider1->setValue(10);
    EXPECT_EQ(preview().Position(), 10);
    m->Command1->click();
    EXPECT_EQ(Session.MarkInSeconds, 10);
    EXPECT_EQ(m->lblMarkIn->text(), "00:00:10");

    // Out at or before the mark-in: nothing happens.
    m->Command2->click();
    // The preview still stands at 10, the mark-in itself, so the out point is not taken.
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:00");
    EXPECT_TRUE(MessageSink::shown().isEmpty());

    // Out inside the clip: the preview's rounded position.
    m->Command5->click();
    m->Command5->click();
    m->Command5->click();
    // Each click steps 10 seconds, so three of them lead from 10 to 40.
    EXPECT_EQ(m->Slider1->value(), 40);
    EXPECT_EQ(m->lblPos->text(), "00:00:40");
    preview().setMediaPosition(40.5);
    m->Command2->click();
    // The position 40.5 becomes 40, not 41. The length is 40 - 10 = 30, while Session holds one
    // second less than the label, 39.
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:40");
    EXPECT_EQ(m->lblDurn->text(), "00:00:30");
    EXPECT_EQ(m->SelLength, 30);
    EXPECT_EQ(Session.MarkOutSeconds, 39);
    EXPECT_EQ(window().lblMovDurn->text(), "30");

    // Out at the slider's end: the slider's value; steps stop at the end.
    for (int i = 0; i < 8; ++i)
        m->Command5->click();
    // Eight steps from 40 would reach 120, but the slider stops at 101. With the preview at 3,
    // before the mark-in, a mark-out of 101 can only come from the slider, and the length is 101 -
    // 10 = 91.
    preview().setMediaPosition(3);
    EXPECT_EQ(m->Slider1->value(), 101);
    m->Command2->click();
    EXPECT_EQ(m->LblMarkOut->text(), "00:01:41");
    EXPECT_EQ(window().lblMovDurn->text(), "91");
}

TEST_F(MarkDialogTest, PlayPauseAndExit)
{
    frmMark* m = openLibrary(0);
    m->Slider1->setValue(7);
    m->Command7->click(); // no duration: nothing
    EXPECT_EQ(m->Slider1->maximum(), 1);
    preview().setMediaDuration(59.5);
    m->Command7->click();
    EXPECT_EQ(m->Slider1->maximum(), 60);
    EXPECT_EQ(m->lblTotal->text(), "00:01:00");
    preview().setMediaPosition(12.4);
    m->Command8->click();
    EXPECT_EQ(m->Slider1->value(), 12);
    // The log is emptied here, so the Stop() found below belongs to the exit.
    preview().takeCalls();
    m->Command9->click();
    // The dialog is deleted through a posted event. No event loop runs in the test, so the event
    // has to be delivered by hand before the registry is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find("frmMark"), nullptr);
    EXPECT_TRUE(preview().calls().contains("Stop()"));
    EXPECT_TRUE(preview().monitorWindows().isEmpty());
}

TEST_F(MarkDialogTest, RowModeWritesTheRangeBackAndRefusesAnEmptyOne)
{
    window().txtStartTime->setText("120000");
    addRow({ "", "C:\\Media\\Movies\\A.MPG", "55", "1", "0", "0", "0", "00:00:05", "00:01:00" });
    addRow({ "", "BLANK", "60", "99", "0", "0", "1", "00:00:00", "00:00:00" });
    selectRow(2);
    pressM();
    EXPECT_EQ(Forms::find("frmMark"), nullptr);

    preview().setMediaDuration(120);
    selectRow(1);
    pressM();
    frmMark* m = Forms::find<frmMark>("frmMark");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->cmdOK->isHidden());
    EXPECT_TRUE(m->cmdAdd->isHidden());
    EXPECT_EQ(m->lblMarkIn->text(), "00:00:05");
    EXPECT_EQ(m->LblMarkOut->text(), "00:01:00");
    EXPECT_EQ(m->lblDurn->text(), "00:00:55");
    EXPECT_EQ(Session.MarkInSeconds, 5);
    // The slider starts at the row's mark-out, 00:01:00.
    EXPECT_EQ(m->Slider1->value(), 60);

    m->Command7->click(); // the slider takes the preview's length
    EXPECT_EQ(m->Slider1->maximum(), 120);
    m->Slider1->setValue(80);
    m->Command1->click();
    // Command2 ignores an out point that is not after the mark-in. The label is therefore set
    // directly to 80 seconds, equal to the mark-in, so that OK meets a range of 0 seconds.
    m->LblMarkOut->setText("00:01:20");
    m->cmdOK->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Selection should be of at least 1 second duration" });
    EXPECT_EQ(window().cell(1, 2), "55");

    // Three steps back lead from 80 to 50, the new mark-in. One step forward gives 60, short of
    // the slider's end at 120, so Command2 takes the preview's 70 and OK writes 70 - 50 = 20
    // seconds.
    m->Command6->click();
    m->Command6->click();
    m->Command6->click();
    m->Command1->click();
    m->Command5->click();
    preview().setMediaPosition(70);
    m->Command2->click();
    m->cmdOK->click();
    EXPECT_EQ(rowTexts(1).mid(1, 8),
        QStringList({ "C:\\Media\\Movies\\A.MPG", "20", "1", "0", "0", "0", "00:00:50", "00:01:10" }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find("frmMark"), nullptr);
}

// The library preview is the real player: its picture at the slider's
// position shows in the dialog's own preview box.
TEST_F(MarkDialogTest, RealPreviewDrawsIntoThePreviewBox)
{
    // Comes before the first call of window(), so that the window is loaded with a real player.
    // preview() must not be used here, since it casts to the double.
    RealPlayers real;
    ASSERT_TRUE(real.clip(drives.drive('C') + "/Media/Movies/Clip.mp4", 3.5));
    window().CadmerLoad->Open("C:\\Media\\Movies\\Clip.mp4", 0, 0, 0);
    window().cmdMIMO->setEnabled(true);
    window().cmdMIMO->click();
    frmMark* m = Forms::find<frmMark>("frmMark");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Slider1->maximum(), 4);
    m->Slider1->setValue(2);
    // Counts the different colours on a grid of every seventh pixel; an evenly filled box stays at
    // a few, a picture passes four.
    auto colours = [m] {
        const QImage shot = m->PicMIMOPreview->grab().toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                seen.insert(shot.pixel(x, y));
        return seen.size();
    };
    EXPECT_TRUE(serveUntil([&] { return colours() > 4; }, 10000)) << colours();
}
