// The builder's strip preview: the graphics chain, the text band and the
// end point taken from it.
#include "overlays/BandFixture.h"
#define MAKE_ADS_PRINT_TO
#include "MakeAdsFixture.h"
#include "ads/AdTextBand.h"
#include "overlays/StripAdTextPicture.h"
#include "render/AnimatedGif.h"
#include "render/FlashMovie.h"
#include "render/RichText.h"
#include "platform/VbValue.h"
#include "support/GifFile.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The Flash movie headers the band's tests write.
struct Movies : BandFixture {
    using BandFixture::swf;
};

// Records which Flash movies had their text template applied.
class TemplateRecorder : public ScrollAdFiles {
public:
    QStringList applied;
    // The preview tests need only the template call, so the other methods return empty answers.
    int groupRecordCount(const QString&) override { return 0; }
    ScrollGroupEntry groupEntry(const QString&, int) override { return {}; }
    StripAdFileView readStripAd(const QString&) override { return {}; }
    void ApplyTemplateText(const QString& flashFile, FlashMovie& movie) override
    {
        applied << flashFile;
        // Changes the movie as well as noting its name, so a test can tell that the builder passed
        // the very movie it shows.
        movie.SetVariable("txtline1", "from the template");
    }
};

class MakeAdsPreview : public MakeAdsFixture {
protected:
    MakeAdsPreview()
    {
        // The base constructor has already registered the ads, so this installation comes second
        // and takes their place. The raw pointer is taken before the move, since install receives
        // the ownership; it is valid only while the recorder stays installed.
        auto recorder = std::make_unique<TemplateRecorder>();
        templates = recorder.get();
        ScrollAdFiles::install(std::move(recorder));
        window->show();
    }
    // Runs before the base destructor, so the recorder is withdrawn before the window is unloaded.
    ~MakeAdsPreview() override { ScrollAdFiles::install(nullptr); }

    void writeGif(const QString& relative)
    {
        // Two frames of 4 by 4, 16 pixels each: the first filled with palette entry 1, red, the
        // second with entry 2, green.
        TempDrives::writeFile(data(relative),
            makeGif(4, 4, { QList<quint8>(16, 1), QList<quint8>(16, 2) },
                { qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0) }, -1, 10));
    }

    // isVisibleTo also takes account of hidden parents below the window, so a box inside a hidden
    // container does not count as shown.
    bool shown(QWidget* w) const { return w->isVisibleTo(window); }

    TemplateRecorder* templates = nullptr;
};

}

TEST_F(MakeAdsPreview, RunsOnItsOwn200MsAfterLoad)
{
    window->RichTextBox1->setPlainText("Hello");
    ASSERT_TRUE(window->Timer2->isSingleShot());
    EXPECT_EQ(window->Timer2->interval(), 200);
    // The tick is called by hand. It starts the preview and must leave the timer idle, or the
    // preview would start over.
    window->Timer2_Timer();
    EXPECT_TRUE(shown(window->RTXContainer));
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "Hello");
    EXPECT_FALSE(window->Timer2->isActive());
}

TEST_F(MakeAdsPreview, ThreeGraphicsShowTogetherThenTheText)
{
    writePicture("images/left.jpg");
    writeGif("images/middle.gif");
    writePicture("images/right.bmp");
    addGraphic(0, "left.jpg");
    addGraphic(1, "middle.gif");
    addGraphic(2, "right.bmp");
    window->Slider3->setValue(12);
    window->Slider4->setValue(60);
    window->RichTextBox1->setPlainText("Sale today");
    window->cmdPreview_Click();

    // The file type decides the control and the box its index: the jpg and bmp use the picture
    // boxes 0 and 2, the gif the animated box 1.
    for (QWidget* box :
        std::initializer_list<QWidget*> { window->xpic4[0], window->AniGIF1[1], window->xpic4[2] }) {
        EXPECT_TRUE(shown(box));
        EXPECT_EQ(box->y(), 12);
    }
    EXPECT_EQ(window->xpic4[0]->height(), 60);
    EXPECT_EQ(window->xpic4[0]->x(), 0);
    EXPECT_EQ(window->AniGIF1[1]->x(), 140);
    EXPECT_EQ(window->xpic4[2]->x(), 660);
    EXPECT_TRUE(window->AniGIF1[1]->Playing());
    EXPECT_FALSE(window->xpic4[0]->pixmap().isNull());
    EXPECT_TRUE(shown(window->RTXContainer));
    EXPECT_TRUE(shown(window->CrwBox2003));
    // The chain moves the grid's current row as it goes, so standing on row 3 shows that it
    // reached the last graphic without waiting for a timer.
    EXPECT_EQ(window->MSFlexGrid1->Row(), 3);
}

TEST_F(MakeAdsPreview, AFlashRowEndsTheChainWithItsTemplateAndSize)
{
    TempDrives::writeFile(data("images/promo.swf"), Movies::swf(390, 130, 10));
    writePicture("images/later.jpg");
    addGraphic(0, "promo.swf");
    addGraphic(1, "later.jpg");
    window->chkOverlap->setChecked(true);
    window->RichTextBox1->setPlainText("Never reached");
    window->cmdPreview_Click();

    EXPECT_EQ(templates->applied, QStringList { "promo.swf" });
    EXPECT_EQ(window->ShockwaveFlash1->GetVariable("txtline1"), "from the template");
    // The control takes its size from the movie's header, 390 by 130.
    EXPECT_EQ(window->ShockwaveFlash1->size(), QSize(390, 130));
    EXPECT_TRUE(window->ShockwaveFlash1->Playing());
    EXPECT_TRUE(window->FlashShown);
    EXPECT_TRUE(shown(window->RTXContainer));
    // The second row holds a picture that could be shown, so its absence proves that the Flash row
    // ended the chain. The band's container appears all the same, but without the text.
    EXPECT_FALSE(shown(window->xpic4[1]));
    EXPECT_EQ(window->RichTextBox2->toPlainText(), ""); // the text preview did not start
    EXPECT_FALSE(window->Slider4->isEnabled());

    window->Command13_Click(); // Stop
    EXPECT_FALSE(window->ShockwaveFlash1->Playing());
    // Stop also rewinds the movie to frame 1.
    EXPECT_EQ(window->ShockwaveFlash1->FrameNum(), 1);
}

TEST_F(MakeAdsPreview, AGraphicThatCannotBeShown)
{
    window->RichTextBox1->setPlainText("Text");
    // A broken GIF in the first row ends the preview there.
    TempDrives::writeFile(data("images/broken.gif"), "not a gif");
    addGraphic(0, "broken.gif");
    window->cmdPreview_Click();
    EXPECT_FALSE(shown(window->RTXContainer));

    // In a later row it ends the chain, and the text follows.
    window->MSFlexGrid1->setRows(1);
    // One row is the heading alone, so the list is empty again and addGraphic starts from number
    // 1.
    writePicture("images/first.jpg");
    addGraphic(0, "first.jpg");
    addGraphic(1, "broken.gif");
    window->cmdPreview_Click();
    EXPECT_TRUE(shown(window->xpic4[0]));
    EXPECT_TRUE(shown(window->RTXContainer));

    // A missing JPG is passed over.
    window->MSFlexGrid1->setRows(1);
    // Unlike the broken gif, a missing jpg does not end the preview even in the first row.
    addGraphic(0, "missing.jpg");
    window->cmdPreview_Click();
    EXPECT_TRUE(shown(window->RTXContainer));

    // A damaged ad of thousands of rows is walked to its end without
    // exhausting the stack, and the text follows.
    window->MSFlexGrid1->setRows(1);
    // The rows go straight into the grid, with a file name that has no suffix and so matches no
    // kind of graphic.
    for (int row = 1; row <= 10000; ++row)
        window->MSFlexGrid1->AddItem(QStringLiteral("%1\t0\tjunk\t0\t1").arg(row));
    window->cmdPreview_Click();
    // The current row at 10000 proves that the walk did not stop early.
    EXPECT_EQ(window->MSFlexGrid1->Row(), 10000);
    EXPECT_TRUE(shown(window->RTXContainer));
}

TEST_F(MakeAdsPreview, SavedTextAtLoadEditorTextOnShow)
{
    nameAd("Bakery");
    // The ad asks for "Bakery.mt" while the file is "bakery.MT", so the lookup must ignore case.
    TempDrives::writeFile(
        data("ads/bakery.MT"), "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs40 Saved text\\par}");
    window->RichTextBox1->setPlainText("Changed text");
    window->cmdPreview_Click();
    // The closing \par leaves a paragraph end in the text, which trimmed() removes.
    EXPECT_EQ(window->RichTextBox2->toPlainText().trimmed(), "Saved text");

    // Show takes the editor's text even though a saved file exists; the preview above preferred
    // the file.
    window->cmdPlayScroll_Click();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "Changed text");
    EXPECT_EQ(window->RichTextBox2->x(), 0);

    // Single-line mode shows the editor's plain text.
    window->chkUnicode->setChecked(true);
    window->txtUNICODE->setText("One line");
    window->cmdPlayScroll_Click();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "One line");
}

TEST_F(MakeAdsPreview, EmptyTextHidesTheBandShowShowsIt)
{
    window->RTXScroll();
    EXPECT_FALSE(shown(window->RTXContainer));
    window->cmdPlayScroll_Click();
    EXPECT_TRUE(shown(window->RTXContainer));
}

TEST_F(MakeAdsPreview, JpgStripInTheBand)
{
    window->chkUseJPGSCROLL->setChecked(true);
    EXPECT_EQ(window->RichTextBox1->toPlainText(), "None");
    // With no strip chosen, starting the text asks for one and opens its picker.
    window->StartTextRoll();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select the JPF File for scrolling..." });
    EXPECT_NE(Forms::find("frmSelectJPGSCROLL"), nullptr);

    // Strips are looked up in the ads folder, not in images, and the label holds only the name.
    writePicture("ads/strip.jpg", QSize(900, 40));
    window->lblJPGSCROLL->setText("strip.jpg");
    window->Slider9->setValue(44);
    window->cmdPlayScroll_Click();
    EXPECT_TRUE(shown(window->picJPG));
    EXPECT_EQ(window->picJPG->x(), 0);
    // The picture is 40 high in the file, so 44 shows that the slider's height is applied to it.
    EXPECT_EQ(window->picJPG->height(), 44);

    window->lblJPGSCROLL->setText("gone.jpg");
    window->StartTextRoll();
    EXPECT_FALSE(shown(window->picJPG));

    // Unticking clears the strip's name but does not bring back the earlier text, so "None"
    // remains.
    window->chkUseJPGSCROLL->setChecked(false);
    EXPECT_EQ(window->lblJPGSCROLL->text(), "");
    EXPECT_EQ(window->RichTextBox1->toPlainText(), "None");
}

TEST_F(MakeAdsPreview, NudgesAndSetGiveTheEndPoint)
{
    window->RichTextBox1->setPlainText("Fresh bread daily");
    window->cmdPlayScroll_Click();
    window->Command10_Click(); // G  E  T
    // The caret goes to the end of the text: "Fresh bread daily" has 17 characters.
    EXPECT_EQ(window->RichTextBox2->textCursor().position(), 17);
    for (int i = 0; i < 3; ++i)
        window->UpDown2->Down->click();
    for (int i = 0; i < 2; ++i)
        window->UpDown3->Up->click();
    // A click on UpDown2 moves the text by 100 and one on UpDown3 by 10, so 3 x -100 + 2 x 10 =
    // -280. Four more small steps down give the -320 that is set as the end point.
    EXPECT_EQ(window->RichTextBox2->x(), -280);

    window->UpDown3->Down->click();
    window->UpDown3->Down->click();
    window->UpDown3->Down->click();
    window->UpDown3->Down->click();
    window->cmdSetEndPoint->click();
    EXPECT_EQ(window->lblEndPoint->text(), "-320");
    EXPECT_EQ(window->RichTextBox2->x(), 0); // back at its start

    Session.OutputWindowActive = -1; // output on the second screen: the text stays
    window->UpDown2->Down->click();
    window->cmdSetEndPoint->click();
    // The earlier Set had moved the text back to 0, so one large step gives -100. This time Set
    // leaves it there.
    EXPECT_EQ(window->lblEndPoint->text(), "-100");
    EXPECT_EQ(window->RichTextBox2->x(), -100);

    window->cmdClearEndPoint->click();
    EXPECT_EQ(window->lblEndPoint->text(), "0");
    EXPECT_EQ(window->RichTextBox2->x(), 0);
}

TEST_F(MakeAdsPreview, SetAndClearColoursFollowTheEndPoint)
{
    auto colour = [](QPushButton* b) { return b->palette().color(QPalette::Button); };
    // Before an end point is set the tick marks Set in green and Clear in red. With -500 in the
    // label both return to the application's own button colour.
    window->tmrCheckEndPoint_Timer();
    EXPECT_EQ(colour(window->cmdSetEndPoint), QColor(0, 255, 0));
    EXPECT_EQ(colour(window->cmdClearEndPoint), QColor(255, 0, 0));
    window->lblEndPoint->setText("-500");
    window->tmrCheckEndPoint_Timer();
    EXPECT_EQ(colour(window->cmdSetEndPoint), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colour(window->cmdClearEndPoint), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(window->tmrCheckEndPoint->interval(), 3000);
}

// What the operator sees in the band at the end point is what the output
// draws there: the picture of the output's renderer, read at the same offset.
TEST_F(MakeAdsPreview, TheBandAtTheEndPointIsTheOutputsPicture)
{
    // 1048592 is 16 + 16 x 65536, that is red 16, green 0 and blue 16, the background colour the
    // pixel count below compares with.
    window->lblBackColor->setText("1048592");
    window->CaptionWatch_Timer();
    window->Slider9->setValue(50);
    window->RichTextBox1->setTextRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue0;}"
        "\\f0\\fs40\\cf1 Fresh bread and cakes baked daily at the corner shop\\par}");
    window->cmdPlayScroll_Click();
    window->Command10_Click();
    for (int i = 0; i < 3; ++i)
        window->UpDown2->Down->click();
    // Three large steps down and two small steps up put the text at -280.
    window->UpDown3->Up->click();
    window->UpDown3->Up->click();
    // Without this, Set would move the text back to 0 and the grab would miss the end point.
    Session.OutputWindowActive = -1;
    window->cmdSetEndPoint->click();
    window->RichTextBox2->clearFocus(); // the caret is no part of the ad

    const int bandWidth = window->RTXContainer->width();
    ASSERT_EQ(bandWidth, 720);
    // QImage compares formats as well as pixels in effect, so the grab is converted to a fixed
    // format before the comparison.
    const QImage band = window->RTXContainer->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTextDocument saved;
    // The document is rebuilt from the editor's RTF, so the expected picture does not depend on
    // the preview box.
    RichText::fromRtf(saved, window->RichTextBox1->TextRTF());
    const double endPoint = Vb::Val(window->lblEndPoint->text());
    const QImage output = StripAdTextPicture::render(saved, endPoint, bandWidth, 50, 1048592);
    // The output's picture has one band width ahead of the text. At -280 the view begins at 720 +
    // 280 = 1000; at an end point of 0 it would begin at 720, where the text starts.
    const QImage expected = output.copy(bandWidth - int(endPoint), 0, bandWidth, 50);
    EXPECT_EQ(band, expected);
    EXPECT_EQ(AdTextBand::picture(*window->RichTextBox2->document(), int(endPoint), bandWidth, 50, 1048592),
        expected);
    int textPixels = 0; // some of the text is still in view
    // Counts the pixels along the middle row that differ from the background. Two empty bands
    // would also be equal, so the comparison alone would not show that text was drawn.
    for (int x = 0; x < bandWidth; ++x)
        textPixels += band.pixel(x, 25) != qRgb(16, 0, 16);
    EXPECT_GT(textPixels, 0);
}

TEST_F(MakeAdsPreview, RefreshKeepsThePlaceAndTakesTheSingleLineFont)
{
    window->RichTextBox1->setPlainText("First");
    window->cmdPlayScroll_Click();
    window->UpDown2->Down->click();
    window->RichTextBox1->setPlainText("Second");
    // Refresh takes the new text but keeps the offset of -100, whereas Show would put the text
    // back at 0.
    window->Command5_Click();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "Second");
    EXPECT_EQ(window->RichTextBox2->x(), -100);

    window->chkUnicode->setChecked(true);
    window->txtUNICODE->setText("Single");
    window->Slider1->setValue(28);
    window->mnuRef->trigger();
    EXPECT_EQ(window->RichTextBox2->toPlainText(), "Single");
    QTextCursor start(window->RichTextBox2->document());
    // A cursor's format is that of the character before it, so it steps past the first character
    // before the size is read.
    start.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(start.charFormat().fontPointSize(), 28);

    writePicture("ads/strip.jpg", QSize(900, 40));
    window->lblJPGSCROLL->setText("strip.jpg");
    // The strip's name in the label is enough for a refresh to show the picture in place of the
    // text; the check box is not ticked here.
    window->Command5_Click();
    EXPECT_TRUE(shown(window->picJPG));
    EXPECT_EQ(window->picJPG->pos(), QPoint(0, 0));
    EXPECT_TRUE(window->RichTextBox2->isHidden());
}
