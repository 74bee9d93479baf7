// The custom layout window on the output window's recording player.
#include "engine/OverlayLayerTable.h"
#include "live/LiveFixture.h"
#include "live/frmMontages.h"
#include "montage/MontageRegistration.h"
#include "montage/frmCustomLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// Drives the custom layout window through its own widgets and checks the exact calls that reach
// the recording player. A test opens the output window if it needs one, opens the layout window,
// discards the calls made so far with takeCalls, then clicks, draws or ticks and compares what was
// sent, order included. Rectangles, ticks and the background choice live in
// frmCustomLayout::held(), outside the window, so they survive closing and pass from one window to
// the next.
class CustomLayout : public LiveFixture {
protected:
    CustomLayout()
    {
        registerMontageAtStartUp();
        FillOverlayLayerTable(overlayLayerTable());
        // held() is shared by the whole process: without this reset a test would start with the
        // rectangles of the one before it.
        frmCustomLayout::held() = {};
        // The drawing area is 360 x 288, half of this frame each way, which is why the tests
        // expect drawn figures doubled.
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
    }
    ~CustomLayout() override
    {
        // The windows are unloaded before the state they share is emptied.
        Forms::unloadAll();
        frmMontages::setLayoutPress({});
        frmCustomLayout::held() = {};
    }
    frmCustomLayout& open()
    {
        return *static_cast<frmCustomLayout*>(Forms::show(frmCustomLayout::WindowName));
    }
    void writeIni(const QString& text) { writeFile("Pellior3/pelr.ini", text.toLatin1()); }
    // Presses at one corner and releases at the other, with no move between, so the result hangs
    // on the two end points alone. The figures are picture pixels, not frame pixels.
    static void draw(frmCustomLayout& w, double x1, double y1, double x2, double y2)
    {
        w.Picture1_MouseDown(1, 0, x1, y1);
        w.Picture1_MouseUp(1, 0, x2, y2);
    }
    // The two calls that put one layer in place, rectangle first and then full opacity. rect holds
    // the target's left, top, width and height, then the source's width and height.
    static QStringList place(int layer, const QString& rect)
    {
        return { QString("SetLayerRect(%1, %2)").arg(layer).arg(rect),
            QString("SetLayerAlpha(%1, 255)").arg(layer) };
    }
};

}

TEST_F(CustomLayout, DrawnRectangleGoesOnAirDoubledWithCornersInOrder)
{
    output();
    frmCustomLayout& w = open();
    EXPECT_EQ(w.windowTitle(), "Customised Output");
    EXPECT_EQ(w.Picture1->size(), QSize(360, 288));
    // Opening the windows may already have sent calls; dropping them leaves only what the steps
    // below cause.
    takeCalls();
    draw(w, 10, 20, 20, 30);
    // No input is selected yet, so the press and the release are each refused with the message:
    // one drawing, two messages.
    EXPECT_EQ(MessageSink::shown(),
        QStringList(
            { "Select the input before selecting the size", "Select the input before selecting the size" }));
    w.Option2[2]->click();
    EXPECT_EQ(w.picPicture->geometry(), QRect(0, 0, 1, 1)); // a slot of size 0 becomes 1 x 1
    draw(w, 110, 100, 10, 20); // right to left, bottom to top
    EXPECT_EQ(w.picPicture->geometry(), QRect(10, 20, 100, 80));
    EXPECT_TRUE(takeCalls().isEmpty()); // nothing goes on air while drawing
    w.chkShowInput[2]->click();
    // Input 3 (index 2) has its video on layer 7 and its background on layer 6. The tick makes
    // both opaque, then applies the layout, which sets the alpha again; 10, 20, 100, 80 doubles to
    // 20, 40, 200, 160.
    EXPECT_EQ(takeCalls(),
        (QStringList { "SetLayerAlpha(7, 255)", "SetLayerAlpha(6, 255)" }
            + place(7, "20, 40, 200, 160, 720, 576") + place(6, "20, 40, 200, 160, 720, 576")));
    // Unticking hides the input, then applies what is still ticked.
    w.chkShowInput[2]->click();
    EXPECT_EQ(takeCalls(), QStringList({ "SetLayerAlpha(7, 0)", "SetLayerAlpha(6, 0)" }));
}

TEST_F(CustomLayout, UpdateFollowsTheBackgroundAndTheCentreBlock)
{
    output();
    frmCustomLayout& w = open();
    // Index 4 is the centre block; indices 0 to 3 are inputs 1 to 4.
    frmCustomLayout::held().rects[4] = { 50, 40, 100, 80 };
    frmCustomLayout::held().rects[0] = { 1, 2, 3, 4 };
    w.chkShowInput[0]->setChecked(true);
    w.chkShowInput[1]->setChecked(true);
    w.chkShowInput[4]->setChecked(true);
    w.Option1[0]->click(); // input 1 behind the layout: input 2 and the centre block stay where they were
    EXPECT_FALSE(w.Option2[0]->isEnabled());
    takeCalls();
    w.cmdDisplay->click();
    // Input 1 is sent twice: full frame as the background, then at its own rectangle because it is
    // ticked too, 1, 2, 3, 4 doubled to 2, 4, 6, 8.
    EXPECT_EQ(takeCalls(),
        place(3, "0, 0, 720, 576, 720, 576") + place(2, "0, 0, 720, 576, 720, 576")
            + place(3, "2, 4, 6, 8, 720, 576") + place(2, "2, 4, 6, 8, 720, 576"));
    // This choice ends the full-frame background. Input 2 is still ticked, yet the centre block on
    // layer 5 is the one thing placed below.
    w.Option1[1]->click();
    w.chkShowInput[0]->setChecked(false);
    w.Slider1->setValue(7);
    w.Slider2->setValue(-9);
    // Moving a slider sends calls of its own, so they are dropped before the button is tested.
    takeCalls();
    w.cmdDisplay->click();
    // The source starts from 240 x 192 on this frame and the sliders are added to it: 240 + 7 =
    // 247 and 192 - 9 = 183.
    EXPECT_EQ(takeCalls(), place(5, "100, 80, 200, 160, 247, 183"));
    // A zoom slider sends the centre block at once, without an alpha change.
    w.Slider1->setValue(0);
    EXPECT_EQ(takeCalls(), QStringList({ "SetLayerRect(5, 100, 80, 200, 160, 240, 183)" }));
}

TEST_F(CustomLayout, CentreBlockSourceOnAWideFrame)
{
    App.VideoFrameWidth = 1280;
    App.VideoFrameHeight = 720;
    frmCustomLayout::held().rects[4] = { 10, 10, 20, 20 };
    output();
    frmCustomLayout& w = open();
    takeCalls();
    w.chkShowInput[4]->setChecked(true);
    // The target still doubles, 10 to 20 and 20 to 40, but the source is no longer the 240 x 192
    // of the narrower frame.
    EXPECT_TRUE(takeCalls().contains("SetLayerRect(5, 20, 20, 40, 40, 759, 300)"));
}

// Save writes one spelling of the keys, opening reads the other; opening puts
// the stored layout on air once, with the frame factors already set.
TEST_F(CustomLayout, SaveAndReopenThroughBothSpellings)
{
    output();
    {
        frmCustomLayout& w = open();
        w.Option1[0]->click();
        w.Option2[3]->click();
        draw(w, 5, 6, 55, 66);
        w.chkShowInput[3]->setChecked(true);
        w.chkShowInput[4]->setChecked(true);
        w.Slider1->setValue(-12);
        w.Slider2->setValue(30);
        w.cmdSave->click();
    }
    const QStringList lines = iniLines();
    EXPECT_TRUE(lines.contains("[CustomLayout]"));
    // Keys count inputs from 1, so index 3 is written as input 4. Drawing from 5, 6 to 55, 66
    // gives a width of 50 and a height of 60.
    for (const char* line : { "FullScreen1=1", "zoomwidth=-12", "zoomheight=30", "ShowCustomInput4=1",
             "ShowCustomInput1=0", "CustomTop4=6", "CustomLeft4=5", "CustomWidth4=50", "CustomHeight4=60" })
        EXPECT_TRUE(lines.contains(line)) << line;
    Forms::unloadAll();
    // With the shared state emptied, whatever the new window shows can have come from the ini file
    // only.
    frmCustomLayout::held() = {};
    takeCalls();
    frmCustomLayout& w = open();
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_TRUE(w.chkShowInput[3]->isChecked());
    EXPECT_EQ(w.Slider1->value(), -12);
    EXPECT_EQ(w.Slider2->value(), 30);
    EXPECT_EQ(frmCustomLayout::held().rects[3].Width, 50);
    // Comparing the whole list proves the layout is sent once: input 1 full frame, then input 4
    // doubled on layers 9 and 8.
    EXPECT_EQ(takeCalls(),
        place(3, "0, 0, 720, 576, 720, 576") + place(2, "0, 0, 720, 576, 720, 576")
            + place(9, "10, 12, 100, 120, 720, 576") + place(8, "10, 12, 100, 120, 720, 576"));
}

TEST_F(CustomLayout, StoredValuesAreReadFromTheirFirstSevenCharacters)
{
    // The file has to be in place before open(), since the values are read as the window opens.
    writeIni("[CustomLayout]\r\nCustomLEFT1=1234567890\r\nCustomTop1=12abc\r\nCustomWIDTH1=\r\n"
             "FullScreen1=300\r\nzoomwidth=99999\r\n");
    // A starting value other than 0 tells a slot left alone from one overwritten with 0.
    frmCustomLayout::held().rects[0].Width = 7;
    frmCustomLayout& w = open();
    const frmCustomLayout::Slot& slot = frmCustomLayout::held().rects[0];
    // Reading stops at the first character that is not a digit, so 12abc gives 12.
    EXPECT_EQ(slot.Top, 12);
    EXPECT_EQ(slot.Width, 7); // an empty value leaves the slot as it was
    EXPECT_EQ(slot.Left, 0); // 1234567 does not fit: kept
    EXPECT_EQ(frmCustomLayout::held().FullScreen1, 0); // 300 does not fit a byte: kept
    // 99999 lies beyond the slider's range and ends at 200.
    EXPECT_EQ(w.Slider1->value(), 200);
}

TEST_F(CustomLayout, WithNoOutputWindowTheWindowChangesOnlyItself)
{
    frmCustomLayout& w = open();
    w.Option2[1]->click();
    draw(w, 1, 1, 50, 50);
    w.chkShowInput[1]->setChecked(true);
    w.cmdDisplay->click();
    w.Slider1->setValue(20);
    // None of the steps above may bring up an output window as a side effect.
    EXPECT_EQ(LiveOutput::current(), nullptr);
    w.cmdExit->click();
    // Lets pending events run, so a close that is finished by an event is complete before the
    // window is looked up.
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::find(frmCustomLayout::WindowName), nullptr);
    EXPECT_EQ(frmCustomLayout::held().rects[1].Width, 49); // the drawing outlives the window
}
