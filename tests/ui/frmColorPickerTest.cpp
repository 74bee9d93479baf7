/*
 * Drives the colour picker window through its handlers and key events, and checks the colour it
 * shows, its text boxes, its views and what OK does with the result. Each test starts with a
 * freshly shown picker and its own temporary registry file. A colour chosen by any route ends up
 * in the preview and the text boxes. OK then hands it to whatever the ColorPickRequest globals
 * name: a target widget, a label and a mode word that decides how it is applied.
 */
#include "ui/frmColorPicker.h"

#include "core/Forms.h"
#include "platform/Registry.h"
#include "render/RichTextBox.h"
#include "ui/ColorMath.h"
#include "ui/ColorViews.h"
#include "ui/ControlColor.h"
#include "ui/frmLoading.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace CPICKERmodColor;

namespace {
// The test framework builds a new fixture for each test, so m_dir, and with it the registry file,
// starts out empty every time.
class ColorPicker : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before the picker is shown, since the picker reads its slots from the
        // registry on loading.
        qputenv("PELLIOR_REGISTRY", (m_dir.path() + "/registry.ini").toLocal8Bit());
        // These are globals that an earlier test may have left aimed at its own local widgets.
        ColorPickRequest::PickerTarget = nullptr;
        ColorPickRequest::PickerLabel = nullptr;
        ColorPickRequest::PickerMode.clear();
        picker = frmColorPicker::showPicker();
    }
    void TearDown() override
    {
        unload();
        qunsetenv("PELLIOR_REGISTRY");
    }
    static void unload()
    {
        if (frmColorPicker::instance()) frmColorPicker::instance()->btExit_Click();
        // The picker is deleted through a deferred delete, which normally waits for the event
        // loop. Sending it here makes instance() null at once, so the next showPicker builds a new
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qint32 shown() const { return picker->lbColor->BackColor(); }
    // Box 0 takes the decimal value, box 1 hex and box 2 "red,green,blue". setText goes past the
    // key filter, and the Return key makes the picker take the text.
    void type(int box, const QString& text)
    {
        picker->txCol[box]->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(picker->txCol[box], &enter);
    }

    QTemporaryDir m_dir;
    frmColorPicker* picker = nullptr;
};
}

TEST_F(ColorPicker, LoadsWhiteOnThePaletteWithWhiteSlots)
{
    EXPECT_EQ(frmColorPicker::instance(), picker);
    // While the picker is open, asking for it again returns the same window.
    EXPECT_EQ(frmColorPicker::showPicker(), picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), "Select Color");
    EXPECT_EQ(picker->CurrentColor, 16777215);
    EXPECT_EQ(shown(), 16777215);
    EXPECT_EQ(ColorStep, 1);
    EXPECT_TRUE(picker->opPal[1]->isChecked());
    EXPECT_EQ(picker->txCol[0]->text(), "16777215");
    EXPECT_EQ(picker->txCol[1]->text(), "#FFFFFF");
    EXPECT_EQ(picker->txCol[2]->text(), "255,255,255");
    EXPECT_EQ(picker->cbWeb->count(), 141);
    EXPECT_EQ(picker->cbWeb->currentText(), "white");
    EXPECT_EQ(picker->pcMain->innerSize(), QSize(256, 256));
    EXPECT_EQ(picker->pcMain->pixel(QPoint(8, 9)), 16777215);
    // Palette entries run down the columns: 18 pixels below entry 0 comes entry 1.
    EXPECT_EQ(picker->pcMain->pixel(QPoint(8, 27)), PaletteColors()[1]);
    for (auto* slot : picker->lbSlot)
        EXPECT_EQ(slot->BackColor(), 16777215);
}

TEST_F(ColorPicker, TransparentKeyAtEachDepth)
{
    picker->Command2_Click();
    // 1048592 is 16 + 16 * 65536: red 16, no green, blue 16, or #100010 in the hex box.
    EXPECT_EQ(shown(), 1048592);
    EXPECT_EQ(picker->CurrentColor, 1048592);
    EXPECT_EQ(picker->txCol[1]->text(), "#100010");
    // The second small box shows the inverse: 255 - 16 = 239 for red and blue, 255 for green.
    EXPECT_EQ(picker->pcSmall[1]->BackColor(), RGB(239, 255, 239));

    picker->opModify[1]->setChecked(true);
    EXPECT_EQ(ColorStep, 8);
    // Going back to white first makes sure the result below comes from Command2 and is not left
    // over. With a step of 8 the key keeps its value, as 16 is a multiple of 8.
    picker->ShowColors(16777215);
    picker->Command2_Click();
    EXPECT_EQ(shown(), 1048592);

    picker->opModify[2]->setChecked(true);
    picker->ShowColors(16777215);
    picker->Command2_Click();
    // At this depth the transparent key comes out as plain black.
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(picker->CurrentColor, 0);
}

TEST_F(ColorPicker, TypedColours)
{
    type(1, "#FFF");
    // Short hex is not doubled digit by digit: "FF" is red, the "F" left over is green 15, and the
    // missing blue is 0.
    EXPECT_EQ(shown(), RGB(255, 15, 0));
    EXPECT_EQ(picker->txCol[1]->text(), "#FF0F00");
    type(2, "10,0,0");
    EXPECT_EQ(picker->txCol[1]->text(), "#0A0000");
    // 33023 is 255 + 128 * 256, hence red 255, green 128, blue 0.
    type(0, "33023");
    EXPECT_EQ(picker->txCol[2]->text(), "255,128,0");
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold; such input gives 0, as
    // does the eight digit hex below.
    type(0, "4294967296");
    EXPECT_EQ(shown(), 0);
    type(1, "FFFFFFFF");
    EXPECT_EQ(shown(), 0);

    // Each box takes only its own characters.
    EXPECT_FALSE(picker->txCol_KeyPress(0, 'a'));
    EXPECT_TRUE(picker->txCol_KeyPress(1, 'a'));
    EXPECT_FALSE(picker->txCol_KeyPress(1, 'g'));
    EXPECT_TRUE(picker->txCol_KeyPress(2, ','));
    EXPECT_TRUE(picker->txCol_KeyPress(2, '\b'));
    picker->txCol[0]->setText("12");
    // Sent as a real key event to prove that the filter is wired to the box and swallows the
    // letter.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(picker->txCol[0], &letter);
    EXPECT_EQ(picker->txCol[0]->text(), "12");
    EXPECT_EQ(frmColorPicker::Condense(" 1 2,3 "), "12,3");
}

TEST_F(ColorPicker, SharedNamesSelectTheFirst)
{
    type(1, "#00FFFF");
    EXPECT_EQ(picker->cbWeb->currentText(), "aqua");
    type(1, "#FF00FF");
    EXPECT_EQ(picker->cbWeb->currentText(), "fuchia");
    // A colour without a web name falls back to index 0.
    type(1, "#123456");
    EXPECT_EQ(picker->cbWeb->currentIndex(), 0);
    picker->cbWeb->setCurrentIndex(140);
    EXPECT_EQ(shown(), RGB(0x9A, 0xCD, 0x32));
    picker->opPal[2]->setChecked(true);
    EXPECT_EQ(picker->pcMain->pixel(QPoint(10, 10)), RGB(0xF0, 0xF8, 0xFF));
}

TEST_F(ColorPicker, PickingOnTheViews)
{
    picker->pcMain_MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(8, 27));
    EXPECT_EQ(shown(), PaletteColors()[1]);
    EXPECT_TRUE(picker->Dragging);
    // Entry 14 sits one column to the right in the top row, so a column holds 14 entries. The move
    // picks a colour only because the press before it began a drag; after MouseUp the same call
    // changes nothing.
    picker->pcMain_MouseMove(QPoint(24, 9));
    EXPECT_EQ(shown(), PaletteColors()[14]);
    picker->pcMain_MouseUp();
    picker->pcMain_MouseMove(QPoint(8, 9));
    EXPECT_EQ(shown(), PaletteColors()[14]);
    // Outside the picture nothing changes.
    picker->pcMain_MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(300, 9));
    EXPECT_EQ(shown(), PaletteColors()[14]);
    picker->pcMain_MouseUp();

    picker->pcVertical_MouseUp(Qt::NoModifier, QPoint(5, 0));
    EXPECT_EQ(shown(), RGB(255, 0, 0));
    picker->opPal[0]->setChecked(true);
    // The top right corner of this view shows the colour picked on the vertical strip, at full
    // strength.
    EXPECT_EQ(picker->pcMain->pixel(QPoint(255, 0)), RGB(255, 0, 0));
    picker->pcVertical_MouseUp(Qt::NoModifier, QPoint(5, 85));
    EXPECT_EQ(picker->pcMain->pixel(QPoint(255, 0)), RGB(0, 0, 255));

    // Shift: the gradient from the current colour to the picked one in the preview.
    picker->CurrentColor = 0;
    picker->pcVertical_MouseUp(Qt::ShiftModifier, QPoint(5, 0));
    EXPECT_EQ(shown(), RGB(255, 0, 0));
    EXPECT_EQ(picker->lbColor->pixel(QPoint(0, 2)), 0);
    EXPECT_EQ(picker->lbColor->pixel(QPoint(102, 2)), RGB(102, 0, 0));
    picker->lbColor_MouseDown(QPoint(102, 2));
    EXPECT_EQ(shown(), RGB(102, 0, 0));
    // Picking from the preview also redraws the main view around the new colour.
    EXPECT_EQ(picker->pcMain->pixel(QPoint(255, 0)), RGB(102, 0, 0));
}

TEST_F(ColorPicker, SlotsRememberAndRetrieve)
{
    type(0, "255");
    // The right button stores the current colour in a slot; the left button, used further down,
    // takes it back out.
    picker->lbSlot_MouseDown(3, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(picker->lbSlot[3]->BackColor(), 255);
    EXPECT_EQ(Registry::get("TarnColorPicker\\Slots", "Color3"), "255");
    EXPECT_EQ(Registry::get("TarnColorPicker\\Slots", "Color10"), "16777215");
    // The damaged value is read only at the next load, where slot 4 must fall back to white. The
    // current colour is not stored, so the picker also opens on white again.
    Registry::set("TarnColorPicker\\Slots", "Color4", "not a colour");

    unload();
    EXPECT_EQ(frmColorPicker::instance(), nullptr);
    picker = frmColorPicker::showPicker();
    EXPECT_EQ(shown(), 16777215);
    EXPECT_EQ(picker->lbSlot[3]->BackColor(), 255);
    EXPECT_EQ(picker->lbSlot[4]->BackColor(), 16777215);
    picker->lbSlot_MouseDown(3, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(shown(), 255);
    EXPECT_EQ(picker->CurrentColor, 255);
}

TEST_F(ColorPicker, OkAppliesByModeWord)
{
    using namespace ColorPickRequest;
    QWidget swatch;
    QLabel label;
    int painterCalls = 0, samples = 0;
    setModeCall("CL2", [&] { ++painterCalls; });
    setModeCall("BGCOLOR", [&] { ++samples; });
    type(0, "33023");

    // With an empty mode word, OK sets the target's background colour.
    PickerTarget = &swatch;
    picker->Command1_Click();
    EXPECT_EQ(ControlColor::backColor(&swatch), 33023);
    EXPECT_EQ(swatch.palette().color(QPalette::Window), QColor(255, 128, 0));

    PickerMode = "CL2";
    type(0, "255");
    picker->Command1_Click();
    // A later request that sets only the target keeps the previous mode word.
    QWidget other;
    PickerTarget = &other;
    picker->Command1_Click();
    // The second OK still ran the CL2 call, because applying a colour does not clear PickerMode.
    EXPECT_EQ(painterCalls, 2);
    EXPECT_EQ(ControlColor::backColor(&other), 255);

    PickerMode = "BGCOLOR";
    PickerLabel = &label;
    picker->Command1_Click();
    EXPECT_EQ(label.text(), "255");
    EXPECT_EQ(samples, 1);

    // An unknown mode word applies nothing: the target keeps 255 although 0 is now chosen.
    PickerMode = "NOSUCH";
    type(0, "0");
    picker->Command1_Click();
    EXPECT_EQ(ControlColor::backColor(&other), 255);
    EXPECT_TRUE(picker->isVisible());

    // A target that has gone away is left alone.
    {
        QWidget gone;
        PickerTarget = &gone;
    }
    PickerMode.clear();
    picker->Command1_Click();
    // The calls capture local counters by reference, so they must be removed before this test
    // returns.
    setModeCall("CL2", {});
    setModeCall("BGCOLOR", {});
}

TEST_F(ColorPicker, RichTextModes)
{
    using namespace ColorPickRequest;
    RichTextBox box;
    QLabel label;
    box.setPlainText("Breaking news");
    // Selects "news", characters 9 to 12.
    box.setSelStart(9);
    box.setSelLength(4);
    PickerTarget = &box;
    PickerLabel = &label;
    PickerMode = "FCOLORRTF";
    type(0, "255");
    picker->Command1_Click();
    EXPECT_EQ(label.text(), "255");
    EXPECT_EQ(box.SelLength(), 0);
    QTextCursor cursor(box.document());
    // The format read is that of the character before the cursor, so 10 checks the "n" of "news"
    // and 3 a letter outside the selection.
    cursor.setPosition(10);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    cursor.setPosition(3);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));

    box.setSelStart(0);
    box.setSelLength(8);
    PickerMode = "HILITE";
    type(1, "#FFFF00");
    picker->Command1_Click();
    EXPECT_EQ(box.toPlainText(), "Breaking news");
    cursor.setPosition(3);
    EXPECT_EQ(cursor.charFormat().background().color(), QColor(255, 255, 0));
}

TEST_F(ColorPicker, PickFromScreen)
{
    // Replaces the screen reading with a fixed colour, so the test does not depend on what the
    // display shows.
    frmColorPicker::ScreenColorAt = [](QPoint) { return qint32(0x123456); };
    picker->btPick_Click();
    // The button stays disabled while the picker waits for the press that chooses the point, and
    // comes back after it.
    EXPECT_FALSE(picker->btPick->isEnabled());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(500, 500), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &press);
    EXPECT_EQ(shown(), 0x123456);
    EXPECT_TRUE(picker->btPick->isEnabled());
}

// The picker and the splash are windows of the one registry: found there by
// name, and gone with every other window when the registry unloads them.
TEST_F(ColorPicker, LivesInTheWindowRegistryWithTheSplash)
{
    EXPECT_EQ(Forms::find("frmColorPicker"), picker);
    frmLoading::Show();
    // A QPointer turns null when its object is deleted, so deletion can be checked without
    // touching freed memory.
    QPointer<frmLoading> splash = frmLoading::instance();
    EXPECT_EQ(Forms::find("frmLoading"), splash.data());
    frmLoading::Unload();
    EXPECT_EQ(Forms::find("frmLoading"), splash.data()) << "unloading the splash only closes it";

    QPointer<frmColorPicker> loaded = picker;
    Forms::unloadAll();
    EXPECT_TRUE(loaded.isNull());
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(frmColorPicker::instance(), nullptr);
    // The fixture's pointer went stale with unloadAll, so it is renewed here.
    picker = frmColorPicker::showPicker();
    EXPECT_EQ(Forms::find("frmColorPicker"), picker);
}
