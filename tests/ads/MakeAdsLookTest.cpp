// The builder's placement and look controls: the slider table, the
// placement boxes, the graphics list, the text look and colours.
#include "MakeAdsFixture.h"
#include "render/AnimatedGif.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "ui/ControlColor.h"
#include "ui/frmColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>

namespace {

class MakeAdsLook : public MakeAdsFixture {
protected:
    // Reads from row 1 to leave out the heading and joins a row's five cells, for example
    // "1|0|a.jpg|12|5" for number, box, file, effect and seconds.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 1; r < window->MSFlexGrid1->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << window->MSFlexGrid1->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    QList<bool> flags() const
    {
        return { window->Check1[0]->isChecked(), window->Check1[1]->isChecked(),
            window->Check1[2]->isChecked() };
    }
    // Every text fragment's point size, colour and family.
    static QStringList looks(RichTextBox* box)
    {
        QStringList out;
        // A fragment is a run of characters with one format, so a single paragraph of uniform text
        // gives exactly one entry, such as "30 #ff0000 Courier plain". An empty paragraph gives
        // none. Tests use this to show that a change reached the whole text.
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(f.fontPointSize())
                           .arg(f.foreground().color().name())
                           .arg(f.fontFamilies().toStringList().value(0))
                           .arg(f.fontWeight() >= QFont::Bold ? "bold" : "plain");
            }
        return out;
    }
};

// The resolution goes through the base constructor because the window sets its limits while it
// loads; changing App afterwards would be too late.
class MakeAdsAt1920 : public MakeAdsFixture {
protected:
    MakeAdsAt1920()
        : MakeAdsFixture(1920)
    {
    }
};

}

TEST_F(MakeAdsLook, EachSliderWritesItsLabelAndItsPreviewElement)
{
    struct Case {
        QSlider* slider;
        QLabel* label;
        int value;
        std::function<int()> element; // -1: the slider sets no element
    };
    // A lambda cannot capture a member by name, so the cases capture this local copy of the
    // pointer.
    frmMakeAds* w = window;
    // Where one slider drives several elements, the lambda adds them up and takes off the surplus,
    // so that one number covers them. Slider3 at 7 moves four tops, and 28 - 21 gives 7; Slider2
    // at 15 moves two, and 30 - 15 gives 15.
    const Case cases[] = {
        { w->Slider5, w->lblScrollLevel, 450, [w] { return w->CrwBox2003->y(); } },
        { w->Slider6, w->lblScLeft, 30, [w] { return w->CrwBox2003->x(); } },
        { w->Slider7, w->lblScWidth, 640, [w] { return w->CrwBox2003->width(); } },
        { w->Slider8, w->lblScrollBoxHeight, 120, [w] { return w->CrwBox2003->height(); } },
        { w->Slider2, w->Label5, 15, [w] { return w->RTXContainer->y() + w->picJPG->y() - 15; } },
        { w->Slider9, w->lblTextBoxHeight, 44,
            [w] { return w->RTXContainer->height() + w->picJPG->height() - 44; } },
        { w->Slider3, w->Label6, 7,
            [w] {
                return w->xpic4[2]->y() + w->AniGIF1[1]->y() + w->ShockwaveFlash1->y() + w->picPng->y() - 21;
            } },
        { w->Slider4, w->labelHeight, 75, [w] { return w->ShockwaveFlash1->height(); } },
        { w->sldAlphaG, w->lblAlphaG, 200, [] { return 200; } },
        { w->sldAlphaT, w->lblAlphaT, 180, [] { return 180; } },
    };
    // The window's table holds exactly these rows, and the font size.
    std::vector<QSlider*> listed;
    for (const auto& row : window->sliderTable())
        listed.push_back(row.slider);
    // Ten cases and the font size slider make eleven. A slider added to the window's table fails
    // here until it gets a case. The font size has a test of its own, because its label depends on
    // the text mode.
    EXPECT_EQ(listed.size(), std::size(cases) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider->objectName().toStdString() + " " + c.label->text().toStdString());
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.slider), listed.end());
        // QSlider clamps to its range and signals only a change, so a case's value must lie within
        // the limits at 720 and differ from the value the slider already has. Otherwise the
        // handler would not run.
        c.slider->setValue(c.value);
        EXPECT_EQ(c.label->text(), QString::number(c.value));
        EXPECT_EQ(c.element(), c.value);
    }
    // Untouched transparencies keep "0", which Save turns into 250.
    EXPECT_EQ(MakeAdsFixture::window->lblAlphaG->text(), "200");
}

TEST_F(MakeAdsLook, LoadSetsTheLimitsByResolution)
{
    EXPECT_EQ(window->windowTitle(), "Pellior 3 - Ad Builder");
    EXPECT_EQ(window->Slider8->maximum(), 250);
    // The level and width limits are the video frame's height and width, 576 and 720 at this
    // resolution.
    EXPECT_EQ(window->Slider5->maximum(), 576);
    EXPECT_EQ(window->Slider7->maximum(), 720);
    EXPECT_EQ(window->lblScWidth->text(), "720");
    // The label starts at the full frame height, above the 250 its slider can reach, so it does
    // not mirror the slider until the slider is moved.
    EXPECT_EQ(window->lblScrollBoxHeight->text(), "576");
    EXPECT_EQ(window->RTXContainer->width(), 720);
    EXPECT_EQ(Settings.news.CaptionScrollSpeed, 5);
    EXPECT_EQ(window->MSFlexGrid1->TextMatrix(0, 2), "File");
    EXPECT_TRUE(window->MSFlexGrid1->isColumnHidden(3));
    EXPECT_EQ(window->lblAlphaG->text(), "0");
    // This starting text matters later: in rich text mode the font slider leaves it at "4".
    EXPECT_EQ(window->lblFontSize->text(), "4");
}

TEST_F(MakeAdsAt1920, GraphicHeightStaysWithinThreeDigits)
{
    EXPECT_EQ(window->Slider8->maximum(), 745);
    EXPECT_EQ(window->Slider5->maximum(), 1080);
    EXPECT_EQ(window->Slider4->maximum(), 999);
    EXPECT_EQ(window->RTXContainer->width(), 1920);
    // The slider clamps 1080 to 999 before it signals, and the label shows the clamped value.
    window->Slider4->setValue(1080);
    EXPECT_EQ(window->labelHeight->text(), "999");
}

TEST_F(MakeAdsLook, PlacementBoxesFillLeftToRight)
{
    // Box 1 is refused while box 0 is unticked, and the refusal comes before the picker opens.
    window->P1_Click(1);
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select for the First/Leftmost box first" });
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);

    // A click on the left box's caption opens the picker for box 0, once.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // sendEvent delivers the press at once, so the result can be checked without running an event
    // loop.
    QApplication::sendEvent(window->lblPlacement[0], &press);
    // The box is ticked as soon as the picker opens, before a file has been chosen.
    EXPECT_EQ(flags(), QList<bool>({ true, false, false }));
    EXPECT_EQ(AdRequests::get().PickerBoxIndex, 0);
    QWidget* picker = Forms::find("frmSelectAdPath");
    ASSERT_NE(picker, nullptr);
    // The picker is unloaded so that the next find tells whether the second click opened a new
    // one. Box 0 is ticked by now, so it does not.
    Forms::unload("frmSelectAdPath");
    window->P1_Click(0);
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);

    MessageSink::clear();
    // Box 0 is ticked and box 1 is not, so the message names the middle box.
    window->P1_Click(2);
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select for the Second/Middle box first" });

    // "+ Swf Gif Bmp Jpg" and "+ Png Tga" with a graphic present.
    addGraphic(0, "a.jpg");
    MessageSink::clear();
    window->cmdAddJPG_Click();
    window->Command11_Click();
    const QString already
        = "Graphic has already been added.... \rTo change, Remove the Graphic and try again ";
    // Both buttons refuse with the same text once the list holds a graphic, hence the message
    // twice.
    EXPECT_EQ(MessageSink::shown(), QStringList({ already, already }));
}

TEST_F(MakeAdsLook, RemoveAndMoveRows)
{
    addGraphic(0, "a.jpg");
    addGraphic(1, "b.gif");
    addGraphic(2, "c.bmp");
    window->MSFlexGrid1->setRow(1);
    // A move exchanges box, file, effect and seconds but leaves the numbers in place: a.jpg goes
    // from number 1 to number 2 and b.gif takes number 1. The current row follows the moved
    // graphic, so repeated clicks keep moving the same one.
    window->UpDown1->Down->click();
    EXPECT_EQ(rows(), QStringList({ "1|1|b.gif|12|5", "2|0|a.jpg|12|5", "3|2|c.bmp|12|5" }));
    EXPECT_EQ(window->MSFlexGrid1->Row(), 2);

    // Up on row 1 and down on the last row change nothing.
    window->MSFlexGrid1->setRow(1);
    window->UpDown1->Up->click();
    window->MSFlexGrid1->setRow(3);
    window->UpDown1->Down->click();
    EXPECT_EQ(rows(), QStringList({ "1|1|b.gif|12|5", "2|0|a.jpg|12|5", "3|2|c.bmp|12|5" }));

    // Removing row 1 (box 1's graphic) frees box 1 only; the middle box can be chosen again.
    window->MSFlexGrid1->setRow(1);
    // The key is sent to the grid itself, which shows that Delete there does the same work as the
    // button used further down.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window->MSFlexGrid1, &del);
    // The remaining rows keep their numbers 2 and 3; removal does not count them afresh.
    EXPECT_EQ(rows(), QStringList({ "2|0|a.jpg|12|5", "3|2|c.bmp|12|5" }));
    // The box to free comes from the row's box cell, not from its position. After the move, row 1
    // holds box 1, so box 0 stays ticked.
    EXPECT_EQ(flags(), QList<bool>({ true, false, true }));
    window->P1_Click(1);
    EXPECT_NE(Forms::find("frmSelectAdPath"), nullptr);
    EXPECT_EQ(AdRequests::get().PickerBoxIndex, 1);

    // Nothing happens on the heading row; the last row left unticks every box.
    window->MSFlexGrid1->setRow(0);
    window->cmdDel_Click();
    EXPECT_EQ(rows().size(), 2);
    // Each removal shifts the rest up, so row 1 is chosen again for the second one.
    window->MSFlexGrid1->setRow(1);
    window->cmdDel_Click();
    window->MSFlexGrid1->setRow(1);
    window->cmdDel_Click();
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(flags(), QList<bool>({ false, false, false }));
    // With only the heading left there is nothing to remove, and the heading itself must survive.
    window->cmdDel_Click();
    EXPECT_EQ(window->MSFlexGrid1->Rows(), 1);
}

TEST_F(MakeAdsLook, EditingARowAsksThePicker)
{
    addGraphic(0, "a.jpg", 5, 12);
    window->MSFlexGrid1->setTextMatrix(1, 4, "2.5");
    window->MSFlexGrid1->setRow(1);
    window->CmdEdit_Click();
    // This refers to the shared request itself, so the checks after the double-click read the new
    // values through it.
    const AdRequests& r = AdRequests::get();
    EXPECT_EQ(r.PickerEditFile, "a.jpg");
    EXPECT_EQ(r.PickerEditEffect, 12);
    EXPECT_EQ(r.PickerEditSeconds, 2); // halves to the even neighbour
    EXPECT_EQ(r.PickerEditMode, -1);
    EXPECT_EQ(r.PickerLoading, 0); // set to -1 for the picker, whose load has finished
    EXPECT_EQ(r.PickerBoxIndex, 0);
    EXPECT_NE(Forms::find("frmSelectAdPath"), nullptr);

    // A double-click on a box's animated picture edits that box's row.
    Forms::unload("frmSelectAdPath");
    addGraphic(1, "b.gif", 7, 0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // The row is found by its box: box 1 is in row 2, which also becomes the current row.
    QApplication::sendEvent(window->AniGIF1[1], &twice);
    EXPECT_EQ(r.PickerEditFile, "b.gif");
    EXPECT_EQ(r.PickerBoxIndex, 1);
    EXPECT_EQ(window->MSFlexGrid1->Row(), 2);

    // A banner row and the heading row are not edited.
    Forms::unload("frmSelectAdPath");
    // CD1 replaces both rows with a single one for box 0, with effect and seconds 0. The row is
    // written even though this test never creates the file.
    window->CD1("C:\\Banners\\wide.png");
    EXPECT_EQ(rows(), QStringList { "1|0|C:\\Banners\\wide.png|0|0" });
    window->MSFlexGrid1->setRow(1);
    window->MSFlexGrid1_DblClick();
    window->MSFlexGrid1->setRow(0);
    window->MSFlexGrid1_DblClick();
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);
}

TEST_F(MakeAdsLook, BannersShowExceptTga)
{
    writePicture("images/banner.png", QSize(300, 60), Qt::blue);
    // A .tga is left without a picture and without an error, even though no such file was written.
    // The .png of the same name then loads at its own size.
    window->ShowPNG("C:\\Pellior3\\images\\banner.tga");
    EXPECT_TRUE(window->picPng->pixmap().isNull());
    window->ShowPNG("C:\\Pellior3\\images\\banner.png");
    EXPECT_EQ(window->picPng->pixmap().size(), QSize(300, 60));
    // Called directly, ShowPNG lets the error out. CD1, used below, turns the same failure into a
    // message.
    EXPECT_THROW(window->ShowPNG("C:\\Pellior3\\images\\missing.png"), RuntimeError);

    // "+ Png Tga" asks the file browser, whose reply "1" makes the banner the one row.
    window->Command11->click();
    EXPECT_EQ(DialogHost::lastBrowse().caption, "Select Banner File");
    EXPECT_EQ(DialogHost::lastBrowse().text, "*.png;*.tga");
    QString chosen = "C:\\Pellior3\\images\\banner.png";
    // The code recorded with the browse request leads the reply back to the builder, as if the
    // operator had picked the file.
    EXPECT_TRUE(ReplyRoutes::runBrowse(DialogHost::lastBrowse().code, chosen));
    EXPECT_EQ(rows(), QStringList { "1|0|C:\\Pellior3\\images\\banner.png|0|0" });
    window->Command11->click(); // a graphic is there already
    EXPECT_EQ(MessageSink::shown().size(), 1);

    // Chosen through "+ Png Tga", a banner that cannot be read is kept and reported.
    MessageSink::clear();
    window->CD1("C:\\Pellior3\\images\\missing.png");
    EXPECT_EQ(
        MessageSink::shown(), QStringList { "Error loading picture C:\\Pellior3\\images\\missing.png" });
    EXPECT_EQ(rows(), QStringList { "1|0|C:\\Pellior3\\images\\missing.png|0|0" });
}

TEST_F(MakeAdsLook, SpeedBoxKeepsItsRange)
{
    // The two ends behave differently. Text that is empty, zero, not a number or above 10 falls
    // back to 2, so "11" gives 2 and not 10. A value below -9 is raised to -9, so "-15" gives -9.
    // Both limits are themselves accepted.
    const std::pair<const char*, const char*> cases[] = { { "", "2" }, { "0", "2" }, { "abc", "2" },
        { "11", "2" }, { "-9", "-9" }, { "10", "10" }, { "-15", "-9" }, { "7", "7" } };
    for (const auto& [typed, shown] : cases) {
        window->txtScrollSpeed->setText(typed);
        // The range is applied when the box loses focus, not while typing. Sending the event
        // directly spares the test from having to move the real focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(window->txtScrollSpeed, &out);
        EXPECT_EQ(window->txtScrollSpeed->text(), shown) << typed;
        // The setting has to receive the corrected value, not the typed one.
        EXPECT_EQ(Settings.news.CaptionScrollSpeed, QString(shown).toInt()) << typed;
    }
}

TEST_F(MakeAdsLook, FontSizeInSingleLineAndRichTextModes)
{
    window->RichTextBox1->setPlainText("Big sale");
    QTextCursor first(window->RichTextBox1->document());
    first.setPosition(0);
    // Selects "Big" only. In rich text mode the slider formats the selection, so the first run
    // becomes 24 and the rest keeps its size.
    first.setPosition(3, QTextCursor::KeepAnchor);
    window->RichTextBox1->setTextCursor(first);
    window->Slider1->setValue(24);
    EXPECT_EQ(window->lblFontSize->text(), "4");
    EXPECT_EQ(looks(window->RichTextBox1).first().section(' ', 0, 0), "24");
    EXPECT_NE(looks(window->RichTextBox1).last().section(' ', 0, 0), "24");

    // In single-line mode the look belongs to the whole text, so size, colour, font and weight
    // reach both rich text boxes without a selection.
    window->chkUnicode->setChecked(true);
    EXPECT_FALSE(window->txtUNICODE->isHidden());
    // The number holds red in its lowest byte, so 0x0000FF appears as #ff0000 in the text's
    // format.
    window->lblutfcolor->setText(QString::number(0x0000FF)); // red
    // The colour labels are read by this tick. Its timer is stopped in the fixture, so a changed
    // label has no effect until the call.
    window->CaptionWatch_Timer();
    window->cmbFont->setEditText("Courier");
    window->cmbFont_Click();
    window->txtUNICODE->setText("One line for all");
    window->RichTextBox2->setPlainText("One line for all");
    window->Slider1->setValue(30);
    EXPECT_EQ(window->lblFontSize->text(), "30");
    EXPECT_EQ(window->txtUNICODE->font().pointSize(), 30);
    for (RichTextBox* box : { window->RichTextBox1, window->RichTextBox2 })
        EXPECT_EQ(looks(box), QStringList { "30 #ff0000 Courier plain" });

    window->Command1_Click(); // bold reaches the whole text of both boxes
    EXPECT_TRUE(window->txtUNICODE->font().bold());
    EXPECT_EQ(looks(window->RichTextBox2), QStringList { "30 #ff0000 Courier bold" });
}

TEST_F(MakeAdsLook, BackgroundColourReachesBandStripAndBoxes)
{
    // The label holds the colour as decimal text, here 1056816, and the tick turns it back into
    // the number checked below.
    window->lblBackColor->setText(QString::number(0x102030));
    window->CaptionWatch_Timer();
    EXPECT_EQ(window->RichTextBox1->BackColor(), 0x102030);
    EXPECT_EQ(window->RichTextBox2->BackColor(), 0x102030);
    EXPECT_EQ(ControlColor::backColor(window->RTXContainer), 0x102030);
    EXPECT_EQ(ControlColor::backColor(window->CrwBox2003), 0x102030);
    EXPECT_EQ(ControlColor::backColor(window->txtUNICODE), 0x102030);

    // Through the colour picker: "BG Color" unticks "Transparent BG".
    window->Check2->setChecked(true);
    window->Command7_Click();
    EXPECT_FALSE(window->Check2->isChecked());
    EXPECT_EQ(ColorPickRequest::PickerMode, "BGCOLOR");
    // The request carries the same label the tick reads, which ties a picked colour to the path
    // tested above.
    EXPECT_EQ(ColorPickRequest::PickerLabel, window->lblBackColor);
    if (frmColorPicker* picker = frmColorPicker::instance()) picker->close();
}

TEST_F(MakeAdsLook, ColourTexts)
{
    // Each part is padded to two digits: 5, 10 and 200 become 05, 0A and C8. Without the padding,
    // hextorgb could not split the text again.
    EXPECT_EQ(frmMakeAds::rgbtohex(255, 0, 16), "#FF0010");
    EXPECT_EQ(frmMakeAds::rgbtohex(5, 10, 200), "#050AC8");
    // The -1 values show whether the function wrote its outputs. For an empty text it returns an
    // empty text and leaves them alone.
    qint32 r = -1, g = -1, b = -1;
    EXPECT_EQ(frmMakeAds::hextorgb("#050AC8", r, g, b), "5,10,200");
    EXPECT_EQ(QList<qint32>({ r, g, b }), QList<qint32>({ 5, 10, 200 }));
    r = g = b = -1;
    EXPECT_EQ(frmMakeAds::hextorgb("", r, g, b), "");
    EXPECT_EQ(r, -1);
    try {
        // ZZ is not a hexadecimal pair, so the call must raise the error and not return a colour.
        frmMakeAds::hextorgb("#FFZZ00", r, g, b);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

TEST_F(MakeAdsLook, TextBoxHelpers)
{
    // Enter warns and still breaks the line.
    window->RichTextBox1->setPlainText("ab");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->RichTextBox1, &enter);
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "Warning : Do not use the Enter Key while typing in this box..." });
    EXPECT_EQ(window->RichTextBox1->document()->blockCount(), 2);

    // The sample advert: coloured runs in Arial 17.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // The double-click replaces the editor's text with the sample; more than two runs means that
    // its formatting varies, while size and family stay the same in each.
    QApplication::sendEvent(window->Label14, &twice);
    const QStringList runs = looks(window->RichTextBox1);
    EXPECT_GT(runs.size(), 2);
    for (const QString& run : runs)
        EXPECT_TRUE(run.startsWith("17 ") && run.contains("Arial")) << run.toStdString();

    // A picture goes in at the caret, without the clipboard.
    writePicture("logo.png", QSize(20, 10));
    window->RichTextBox1->setPlainText("ab");
    // Puts the caret between "a" and "b", so the result shows that the picture is inserted there
    // and not appended.
    window->RichTextBox1->setSelStart(1);
    window->Label17->setText("C:\\Pellior3\\logo.png");
    window->CopyIMG2RTF();
    // In plain text an embedded picture counts as one character, the object replacement character,
    // so the text is three characters long.
    EXPECT_EQ(window->RichTextBox1->toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b");

    // "Use JPG Scroll for Text" turns the text controls off and on.
    window->chkUseJPGSCROLL->setChecked(true);
    EXPECT_FALSE(window->RichTextBox1->isEnabled());
    EXPECT_TRUE(window->cmdSelectJPGSCROLL->isEnabled());
    window->chkUseJPGSCROLL->setChecked(false);
    EXPECT_TRUE(window->RichTextBox1->isEnabled());
    EXPECT_FALSE(window->cmdSelectJPGSCROLL->isEnabled());
}

TEST_F(MakeAdsLook, MatterMenuRunsTheButtons)
{
    QStringList captions;
    for (QAction* a : window->mnuMatter->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions,
        QStringList({ "Bold", "Italics", "Underline", "-", "Change Font Color", "Change Background Color",
            "-", "Refresh", "Play", "Stop" }));
    window->RichTextBox1->setPlainText("Menu text");
    // Outside single-line mode bold applies to the selection, so the text is selected before the
    // menu entry runs.
    window->RichTextBox1->selectAll();
    window->mnuBold->trigger();
    EXPECT_TRUE(looks(window->RichTextBox1).first().endsWith("bold"));
    // Play copies the editor's text into the preview box, which is what shows that the entry
    // reached its button's action.
    window->mnuPlay->trigger();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "Menu text");
}

TEST_F(MakeAdsLook, CaretPlaceOfTheFocusedBox)
{
    window->show();
    window->activateWindow();
    window->RichTextBox1->setPlainText("Caret here");
    // A widget on a hidden tab page cannot take the focus, so the page is chosen before setFocus.
    window->SSTab1->setCurrentIndex(1);
    window->RichTextBox1->setFocus();
    window->RichTextBox1->moveCursor(QTextCursor::End);
    QEventLoop loop; // the window becomes active
    // The zero timer fires after the events already waiting, so the loop handles the window's
    // activation and then ends.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    // The caret methods are checked against the focused box, so without the focus the comparisons
    // below would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), window->RichTextBox1);
    EXPECT_EQ(window->GetTCursX(), window->RichTextBox1->cursorRect().x());
    EXPECT_EQ(window->GetTCursY(), window->RichTextBox1->cursorRect().y());
    // With the caret at the end of the text its x is above 0, which rules out a match of two
    // zeros.
    EXPECT_GT(window->GetTCursX(), 0);
}
