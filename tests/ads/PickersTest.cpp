// The ad builder's pickers driven as the operator drives them: the graphic
// picker in add and edit mode, the JPG strip picker, the picture picker for
// both of its askers and the new-ad window.
#include "ads/AdRequests.h"
#include "ads/AdsRegistration.h"
#include "ads/TemplateEditorPanel.h"
#include "ads/TemplateRecord.h"
#include "ads/frmMakeAdLine.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeAdsControls.h"
#include "ads/frmSelectAdPath.h"
#include "ads/frmSelectJPGSCROLL.h"
#include "ads/frmSelectLogo.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Forms.h"
#include "core/StartUp.h"
#include "overlays/ScrollAdFiles.h"
#include "render/AnimatedGif.h"
#include "render/FlashMovie.h"
#include "platform/MessageSink.h"
#include "render/RichTextBox.h"
#include "schedule/FileListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

// GoogleTest finds this through the type of the argument, so it must stand in QString's own
// namespace, the global one, and not in the unnamed one below. Failures then show readable text,
// also for the entries of a QStringList.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Gives the pickers a builder window that is loaded but not shown, which they fill through its
// grid, boxes and labels. Requests pass through the one shared AdRequests object, so it is set
// back both before and after a test.
class Pickers : public testing::Test {
protected:
    TempDrives drives;
    // Forms owns the window. After a test unloads it, this pointer must not be used; such tests
    // ask Forms again.
    frmMakeAds* builder = nullptr;

    Pickers()
    {
        StartUp::resetShared();
        // These values are in place before the builder is loaded at the end, so that it starts
        // with the folder and frame size of this test.
        App.DataFolder = "C:\\Pellior3";
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.Resolution = 720;
        App.ScaleX = 0.9;
        App.ScaleY = 0.96;
        for (const char* folder : { "ads", "images/templates" })
            QDir().mkpath(local(folder));
        AdRequests::get() = AdRequests {};
        registerAdsAtStartUp();
        MessageSink::clear();
        builder = Forms::load<frmMakeAds>(frmMakeAds::WindowName);
    }
    ~Pickers() override
    {
        // The windows go first, while the drives and the shared requests still exist. The requests
        // are cleared at the end because they can hold a callback into the fixture or a pointer to
        // a test's label, and neither may serve the next test.
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScrollAdFiles::install(nullptr);
        AdRequests::get() = AdRequests {};
    }

    QString local(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    // Makes the folder if needed and lets the file's extension choose the format, so one helper
    // serves both JPG and BMP.
    void picture(const QString& relative)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QDir().mkpath(QFileInfo(local(relative)).path());
        ASSERT_TRUE(image.save(local(relative)));
    }
    // A one-pixel GIF.
    void gif(const QString& relative)
    {
        TempDrives::writeFile(local(relative),
            QByteArray::fromHex(
                "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
    }
    // A one-frame Flash movie header, 100 x 50.
    void movie(const QString& relative)
    {
        TempDrives::writeFile(local(relative),
            QByteArray::fromHex("4657530819000000") + QByteArray::fromHex("500007d00003e80019010000"));
    }
    // A window closed by its button is deleted only when this event is handled, and no event loop
    // does that here. Call it after a close and before looking for the window or opening the next
    // one.
    void closed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    AdGraphicsGrid* grid() { return builder->MSFlexGrid1; }
    // The cells are the row number, the box, the file, the effect and the seconds, which is the
    // last column.
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c <= AdGraphicsGrid::Duration; ++c)
            cells << grid()->TextMatrix(r, c);
        return cells;
    }
    void addRow(const QString& box, const QString& file, const QString& seconds)
    {
        // Row 0 is the heading and counts in Rows(), so the count before adding is the new row's
        // number: the first one gets 1. Tabs separate the cells, and the effect is set to 1.
        grid()->AddItem(QStringList { QString::number(grid()->Rows()), box, file, "1", seconds }.join('\t'));
    }

    // A click on placement box `box` of the builder (the boxes before it in use).
    frmSelectAdPath* openToAdd(int box)
    {
        // The builder refuses a box while one to its left is free, so those are ticked first. The
        // box itself must be free for the click to ask for a new graphic. The result is null if no
        // picker was opened.
        for (int before = 0; before < box; ++before)
            builder->Check1[before]->setChecked(true);
        builder->Check1[box]->setChecked(false);
        builder->P1_Click(box);
        return Forms::find<frmSelectAdPath>("frmSelectAdPath");
    }
    // A double-click on the builder's grid row `r`.
    frmSelectAdPath* openToEdit(int r)
    {
        // The double-click carries no position of its own; the builder edits the row that is
        // current, so it has to be set first.
        grid()->setRow(r);
        builder->MSFlexGrid1_DblClick();
        return Forms::find<frmSelectAdPath>("frmSelectAdPath");
    }
    static void click(frmSelectAdPath* picker, const QString& file)
    {
        // Selecting only moves the current row. The picker acts on the click signal, which is
        // therefore sent as well.
        ASSERT_TRUE(picker->File1->select(file)) << file.toStdString();
        emit picker->File1->itemClicked(picker->File1->currentItem());
    }
    static QStringList listed(FileListBox* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
};

}

TEST_F(Pickers, AddAppendsARowAndFillsTheBox)
{
    picture("images/sale.jpg");
    gif("images/spin.gif");

    frmSelectAdPath* picker = openToAdd(1);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), "Select Graphic File");
    // Add and OK share the picker: one is shown when adding, the other when editing. isVisibleTo
    // asks about the button's own state within the window, not whether the window is on the
    // screen.
    EXPECT_FALSE(picker->CmdOK->isVisibleTo(picker));
    EXPECT_FALSE(picker->CmdAdd->isEnabled());
    click(picker, "sale.jpg");
    EXPECT_TRUE(picker->CmdAdd->isEnabled());
    EXPECT_FALSE(picker->Image1->pixmap().isNull());
    picker->Text1->setText("5");
    picker->CmdAdd->click();
    closed();
    // The picker goes away after a successful add, and what it was asked for now stands in the
    // builder: a new row, the picture in the box and the tick.
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);
    EXPECT_EQ(row(1), QStringList({ "1", "1", "sale.jpg", "1", "5" }));
    EXPECT_FALSE(builder->xpic4[1]->pixmap().isNull());
    EXPECT_TRUE(builder->Check1[1]->isChecked());

    picker = openToAdd(2); // an empty duration becomes 2 seconds
    click(picker, "spin.gif");
    picker->CmdAdd->click();
    closed();
    EXPECT_EQ(row(2), QStringList({ "2", "2", "spin.gif", "1", "2" }));
    // A GIF goes to the box's own player and not to its picture label, and it starts at once.
    EXPECT_TRUE(builder->AniGIF1[2]->FileName().endsWith("spin.gif"));
    EXPECT_TRUE(builder->AniGIF1[2]->Playing());
    EXPECT_EQ(builder->AniGIF1[2]->FrameCount(), 1);
}

TEST_F(Pickers, DurationsThatAreNoNumberOfAtLeastOneBecomeTwo)
{
    picture("images/sale.jpg");
    for (const char* typed : { "", "0", "abc", "-4", "0.5" }) {
        frmSelectAdPath* picker = openToAdd(0);
        click(picker, "sale.jpg");
        picker->Text1->setText(typed);
        picker->CmdAdd->click();
        closed();
        // Rows pile up during the loop, so the last one is the row just added. "0.5" is a number
        // but below 1, and so becomes 2 like the text that is none.
        EXPECT_EQ(grid()->TextMatrix(grid()->Rows() - 1, AdGraphicsGrid::Duration), "2") << typed;
    }
    // The file's 16 bits hold at most 32767 seconds: the row stays editable and the ad savable.
    grid()->setRows(1);
    frmSelectAdPath* picker = openToAdd(0);
    click(picker, "sale.jpg");
    picker->Text1->setText("99999");
    picker->CmdAdd->click();
    closed();
    EXPECT_EQ(grid()->TextMatrix(1, AdGraphicsGrid::Duration), "32767");
    // Opening the row again shows that the limited value is also accepted on the way back.
    picker = openToEdit(1);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Text1->text(), "32767");
}

TEST_F(Pickers, OnlyTheFirstBoxListsFlashMovies)
{
    picture("images/a.jpg");
    picture("images/b.bmp");
    gif("images/c.gif");
    movie("images/d.swf");
    TempDrives::writeFile(local("images/e.txt"), "x");
    const QStringList all { "a.jpg", "b.bmp", "c.gif", "d.swf" };
    for (int box : { 0, 1, 2 }) {
        frmSelectAdPath* picker = openToAdd(box);
        // The first three names are the pictures and the GIF, so the other boxes must miss exactly
        // the movie. The text file appears for none of them.
        EXPECT_EQ(listed(picker->File1), box == 0 ? all : all.mid(0, 3)) << box;
        EXPECT_EQ(picker->Label5->text(), "C:\\Pellior3\\Images");
        picker->cmdcancel->click();
        closed();
    }
}

TEST_F(Pickers, EditRewritesTheRowBySelectedFile)
{
    picture("images/sale.jpg");
    picture("images/shop.bmp");
    gif("images/spin.gif");
    movie("images/promo.swf");
    struct Case {
        const char* file;
        const char* typed;
        const char* duration;
    };
    // A GIF or Flash movie plays by itself: no seconds. Every edit clears the effect.
    for (const Case& c :
        { Case { "shop.bmp", "7", "7" }, Case { "sale.jpg", "", "2" }, Case { "spin.gif", "9", "0" } }) {
        // Leaves only the heading, so that the edited row is number 2 in each round.
        grid()->setRows(1);
        addRow("0", "sale.jpg", "4");
        addRow("1", "sale.jpg", "4");
        frmSelectAdPath* picker = openToEdit(2);
        // The request must no longer be marked as loading once the window is open, and the picker
        // starts with the row's own file and seconds.
        EXPECT_EQ(AdRequests::get().PickerLoading, 0);
        EXPECT_TRUE(picker->CmdOK->isVisibleTo(picker));
        EXPECT_FALSE(picker->CmdAdd->isVisibleTo(picker));
        EXPECT_EQ(picker->File1->fileName(), "sale.jpg");
        EXPECT_EQ(picker->Text1->text(), "4");
        click(picker, c.file);
        picker->Text1->setText(c.typed);
        picker->CmdOK->click();
        closed();
        // Only the file, the effect and the seconds change; the row keeps its number and its box.
        // The GIF ends with 0 although 9 was typed.
        EXPECT_EQ(row(2), QStringList({ "2", "1", c.file, "0", c.duration })) << c.file;
        // The row above holds the same file and seconds, so a change written to the wrong row
        // would be noticed here.
        EXPECT_EQ(row(1), QStringList({ "1", "0", "sale.jpg", "1", "4" }));
        // If edit mode stayed on, the next click on a box would open the picker with OK in place
        // of Add.
        EXPECT_EQ(AdRequests::get().PickerEditMode, 0);
    }
}

TEST_F(Pickers, EditToAFlashMovieLeavesOnlyThatRow)
{
    picture("images/sale.jpg");
    movie("images/promo.swf");
    addRow("0", "promo.swf", "0");
    addRow("1", "sale.jpg", "4");
    addRow("2", "sale.jpg", "4");
    frmSelectAdPath* picker = openToEdit(1);
    // The row's movie plays at once; its template opens only on a click.
    EXPECT_EQ(picker->File1->fileName(), "promo.swf");
    EXPECT_TRUE(picker->ShockwaveFlash1->Movie().endsWith("/images/promo.swf"));
    EXPECT_TRUE(picker->ShockwaveFlash1->isVisibleTo(picker));
    EXPECT_FALSE(picker->Picture4->isVisibleTo(picker));
    EXPECT_FALSE(QFile::exists(local("images/templates/promo.tpl")));
    // No other file is chosen; accepting the movie already in the row is enough to drop the other
    // rows. A count of 2 is the heading and the movie.
    picker->CmdOK->click();
    closed();
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(row(1), QStringList({ "1", "0", "promo.swf", "0", "0" }));
}

TEST_F(Pickers, ExitUnticksTheBoxInAddModeAndChangesNoRowInEditMode)
{
    picture("images/sale.jpg");
    frmSelectAdPath* picker = openToAdd(2);
    picker->cmdcancel->click();
    closed();
    // In add mode the tick belongs to the graphic that was not chosen, so it is taken back. In
    // edit mode the row still exists and its box stays ticked, as checked further down.
    EXPECT_FALSE(builder->Check1[2]->isChecked());
    EXPECT_EQ(grid()->Rows(), 1);

    addRow("0", "sale.jpg", "4");
    builder->Check1[0]->setChecked(true);
    picker = openToEdit(1);
    picker->Text1->setText("9");
    picker->cmdcancel->click();
    closed();
    EXPECT_EQ(row(1), QStringList({ "1", "0", "sale.jpg", "1", "4" }));
    EXPECT_TRUE(builder->Check1[0]->isChecked());
    EXPECT_EQ(AdRequests::get().PickerEditMode, 0);

    picker = openToAdd(1); // the next placement click opens the picker in add mode
    EXPECT_TRUE(picker->CmdAdd->isVisibleTo(picker));

    // The builder closed meanwhile: Add and Exit load no builder of their own.
    Forms::unload(frmMakeAds::WindowName);
    click(picker, "sale.jpg");
    picker->CmdAdd->click();
    closed();
    EXPECT_EQ(Forms::find(frmMakeAds::WindowName), nullptr);
}

// A picker still open for one request never serves the next: it is left as
// its Exit leaves it, so the left box's list (with Flash movies) cannot add
// to the middle box, and an edit gets a picker in edit mode.
TEST_F(Pickers, ANewRequestNeverReusesAnOpenPicker)
{
    picture("images/sale.jpg");
    movie("images/promo.swf");
    openToAdd(0);
    // The picker left open for box 0 is ended first, which takes away that box's tick. Box 1 then
    // has a free box to its left and is refused, so no picker is open at the end.
    builder->P1_Click(1);
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select for the First/Leftmost box first" });
    EXPECT_FALSE(builder->Check1[0]->isChecked());
    EXPECT_EQ(Forms::find("frmSelectAdPath"), nullptr);

    addRow("0", "sale.jpg", "4");
    builder->Check1[0]->setChecked(true);
    openToAdd(1);
    // Row 1 is edited while a picker is open to add to box 1. That picker gives up its tick, and a
    // new one opens with OK and the row's file.
    frmSelectAdPath* picker = openToEdit(1);
    EXPECT_FALSE(builder->Check1[1]->isChecked());
    EXPECT_TRUE(picker->CmdOK->isVisibleTo(picker));
    EXPECT_EQ(picker->File1->fileName(), "sale.jpg");
    click(picker, "sale.jpg"); // the file clicks are not locked out
    EXPECT_TRUE(picker->CmdAdd->isEnabled());
}

TEST_F(Pickers, AFlashMovieClickOpensItsTemplateAndAPictureClickHidesIt)
{
    picture("images/sale.jpg");
    gif("images/spin.gif");
    movie("images/promo.swf");
    FlashTextTemplate tpl = FlashTextTemplate::empty();
    tpl.Lines[0] = "Half price";
    // The template has the movie's name with another extension, in the templates folder; that is
    // how the click on promo.swf finds it.
    TemplateRecord::write("C:\\Pellior3\\images\\templates\\promo.tpl", tpl);

    frmSelectAdPath* picker = openToAdd(0);
    click(picker, "promo.swf");
    EXPECT_TRUE(picker->Picture4->isVisibleTo(picker));
    EXPECT_EQ(picker->Picture4->lblFilename->text(), "promo.tpl");
    EXPECT_EQ(picker->Picture4->lineText(1), "Half price");
    // The text must reach the playing movie as well as the panel.
    EXPECT_EQ(picker->ShockwaveFlash1->GetVariable("txtline1"), "Half price");
    click(picker, "spin.gif"); // a GIF leaves the panel as it is
    EXPECT_TRUE(picker->Picture4->isVisibleTo(picker));
    EXPECT_TRUE(picker->AniGIF1->isVisibleTo(picker));
    EXPECT_FALSE(picker->ShockwaveFlash1->isVisibleTo(picker));
    click(picker, "sale.jpg");
    EXPECT_FALSE(picker->Picture4->isVisibleTo(picker));
    click(picker, "promo.swf");
    picker->CmdAdd->click();
    closed();
    // A movie that is added gets the effect 1 and, with no seconds typed, the usual 2; only an
    // edit sets both to 0.
    EXPECT_EQ(row(1), QStringList({ "1", "0", "promo.swf", "1", "2" }));
}

TEST_F(Pickers, OpenFoldersGoThroughTheDesktop)
{
    QStringList opened;
    // The handler writes to a list that lives only in this test. It is therefore removed before
    // the first check that can end the test early, or a later open would write to a list that is
    // gone.
    DesktopOpener::setHandler([&opened](const QString& path) { opened << path; });
    auto* picker = openToAdd(0);
    picker->Command5->click();
    auto* jpg = qobject_cast<frmSelectJPGSCROLL*>(Forms::show("frmSelectJPGSCROLL"));
    jpg->Command3->click();
    DesktopOpener::setHandler({});
    ASSERT_EQ(opened.size(), 2);
    // The path is spelled "Images" while the folder was made as "images", so case is ignored here.
    EXPECT_TRUE(opened[0].endsWith("/Pellior3/Images", Qt::CaseInsensitive));
    EXPECT_TRUE(opened[1].endsWith("/Pellior3/ads"));
}

TEST_F(Pickers, JpgStripNamesUpToTwentyFourCharacters)
{
    // The extension counts: 20 letters and ".jpg" make the 24 allowed, and 21 letters make 25.
    const QString longest = QString(20, 'a') + ".jpg";
    const QString tooLong = QString(21, 'b') + ".jpg";
    picture("ads/" + longest);
    auto* jpg = qobject_cast<frmSelectJPGSCROLL*>(Forms::show("frmSelectJPGSCROLL"));
    ASSERT_NE(jpg, nullptr);
    jpg->Command1->click();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Please select a JPG File for scrolling" }));

    // This file appears after the window has read the folder, so it can be selected only once
    // Command4 has read it again.
    picture("ads/" + tooLong); // renamed in the folder, then read again
    jpg->Command4->click();
    ASSERT_TRUE(jpg->File1->select(tooLong));
    jpg->Command1->click();
    EXPECT_EQ(MessageSink::shown().last(),
        "JPG FileName cannot be of more than 24 characters... \r\n"
        "Please click Open Folder button to rename the file and try again");
    // The refused name must not reach the builder, and the window stays open for another choice.
    EXPECT_EQ(builder->lblJPGSCROLL->text(), "");
    EXPECT_TRUE(jpg->isVisible());

    ASSERT_TRUE(jpg->File1->select(longest));
    jpg->Command1->click();
    EXPECT_EQ(builder->lblJPGSCROLL->text(), longest);
    EXPECT_FALSE(jpg->isVisible());
}

TEST_F(Pickers, EntryLogoPickerGivesTheBareNameOrTheDefault)
{
    picture("logo.bmp");
    QLabel target("old.bmp");
    AdRequests::get().LogoPickerMode = "VINSTR";
    // The picker writes its result straight into this label, which must live as long as the picker
    // can be used.
    AdRequests::get().LogoPickerTarget = &target;
    auto* logo = qobject_cast<frmSelectLogo*>(Forms::show("frmSelectLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(listed(logo->File1).contains("logo.bmp"));
    // An empty text stands for the default logo, so the old name is cleared and not kept.
    logo->Command1->click(); // nothing chosen: the default logo, the picker stays
    EXPECT_EQ(target.text(), "");
    EXPECT_TRUE(logo->isVisible());
    logo->Command2->click();
    EXPECT_FALSE(logo->isVisible());
    closed();

    // A new window serves the same request: mode and target are still set from above. The result
    // is the name without its folder.
    logo = qobject_cast<frmSelectLogo*>(Forms::show("frmSelectLogo"));
    ASSERT_TRUE(logo->File1->select("logo.bmp"));
    logo->Command1->click();
    EXPECT_EQ(target.text(), "logo.bmp");
    EXPECT_FALSE(logo->isVisible());
}

TEST_F(Pickers, InsertPicturePickerRefusesFlashMovies)
{
    picture("logo.bmp");
    movie("intro.swf");
    builder->RichTextBox1->setPlainText("Before after");
    // "Before " has seven characters, so the caret stands just in front of "after".
    builder->RichTextBox1->setSelStart(7);
    AdRequests::get().LogoPickerMode = "GRTF";
    // In this mode the label gets the whole Windows path, while the other mode gives the bare file
    // name.
    AdRequests::get().LogoPickerTarget = builder->Label17;
    auto* logo = qobject_cast<frmSelectLogo*>(Forms::show("frmSelectLogo"));
    logo->Command1->click(); // nothing chosen: nothing happens
    EXPECT_TRUE(logo->isVisible());
    ASSERT_TRUE(logo->File1->select("intro.swf"));
    logo->Command1->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList(
            { "A Flash movie cannot be inserted into the ad text... please select a BMP or JPG picture" }));
    EXPECT_EQ(builder->Label17->text(), "");
    EXPECT_TRUE(logo->isVisible());
    ASSERT_TRUE(logo->File1->select("logo.bmp"));
    logo->Command1->click();
    EXPECT_EQ(builder->Label17->text(), "C:\\Pellior3\\logo.bmp");
    // A picture in the text counts as one object replacement character in the plain text, so this
    // shows both that it was inserted and where.
    EXPECT_EQ(builder->RichTextBox1->toPlainText(),
        QString("Before ") + QChar::ObjectReplacementCharacter + "after");
    EXPECT_FALSE(logo->isVisible());
}

TEST_F(Pickers, PicturePickerWithoutTheDataFolder)
{
    // This folder does not exist on the temporary drive. The window must still open, with an empty
    // list and a message.
    App.DataFolder = "C:\\Gone";
    AdRequests::get().LogoPickerMode = "VINSTR";
    auto* logo = qobject_cast<frmSelectLogo*>(Forms::show("frmSelectLogo"));
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error loading Banner Ads" }));
    EXPECT_EQ(logo->File1->count(), 0);
}

namespace {

class NewAd : public Pickers {
protected:
    QStringList steps; // the new-ad step's calls
    bool taken = false;

    frmMakeAdLine* open()
    {
        // The callback reads the answer when it is called, so a test may set it before or after
        // opening the window.
        AdRequests::get().GoaheadNF = [this](const QString& textFile, const QString& name) {
            steps << textFile + "|" + name;
            return taken;
        };
        return qobject_cast<frmMakeAdLine*>(Forms::show("frmMakeAdLine"));
    }
};

}

TEST_F(NewAd, AnAcceptedNameReadiesAndShowsTheBuilder)
{
    // Set to what a new ad must not keep, so that the check below proves the reset.
    builder->chkUnicode->setChecked(true);
    builder->cmbFont->addItem("Arial");
    frmMakeAdLine* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Make New Scroll");
    EXPECT_TRUE(window->optRTF->isChecked());
    EXPECT_FALSE(window->Frame1->isVisibleTo(window));
    window->txtName->setText(" promo ");
    window->Command1->click();
    // The step gets the file name with ".MT" and the name as typed. Blanks at the ends are kept,
    // unlike in the painter's save.
    EXPECT_EQ(steps, QStringList({ " promo .MT| promo " })); // the blanks stay
    EXPECT_EQ(AdRequests::get().AdTextFileName, " promo .MT");
    EXPECT_EQ(builder->FileNameToSaveAs, " promo .MT");
    EXPECT_EQ(builder->lblAdname->text(), " promo .MT");
    EXPECT_EQ(builder->lblFontSize->text(), "4");
    EXPECT_FALSE(builder->chkUnicode->isChecked());
    EXPECT_EQ(builder->cmbFont->currentText(), "Arial");
    EXPECT_EQ(builder->RichTextBox1->BackColor(), 0);
    EXPECT_EQ(builder->RichTextBox2->BackColor(), 0);
    for (RichTextBox* box : { builder->RichTextBox1, builder->RichTextBox2 })
        EXPECT_EQ(box->currentCharFormat().foreground().color(), QColor(Qt::white));
    EXPECT_EQ(builder->RichTextBox2->y(), 0);
    EXPECT_TRUE(builder->RichTextBox1->isEnabled());
    EXPECT_TRUE(builder->Command13->isEnabled());
    EXPECT_TRUE(builder->isVisible());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NewAd, AStepThatLoadsTheBuilderAfreshStillGetsItShown)
{
    frmMakeAdLine* window = open();
    // Replaces the callback set by open(), so no steps are noted here. It unloads the builder and
    // loads another while the window is still at work, so the window must look the builder up
    // again afterwards.
    AdRequests::get().GoaheadNF = [](const QString&, const QString& name) {
        Forms::unload(frmMakeAds::WindowName);
        Forms::load<frmMakeAds>(frmMakeAds::WindowName)->lblAdname->setText(name);
        return false;
    };
    window->txtName->setText("promo");
    window->Command1->click();
    // The fixture's pointer still names the unloaded builder, so the new one is fetched by name.
    auto* fresh = Forms::find<frmMakeAds>(frmMakeAds::WindowName);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    // The name set by the step stands without ".MT", so the window does not write its own file
    // name over it once the step is done.
    EXPECT_EQ(fresh->lblAdname->text(), "promo");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NewAd, ATakenNameKeepsTheWindowOpenAndTheBuilderHidden)
{
    taken = true;
    frmMakeAdLine* window = open();
    window->txtName->setText("promo");
    window->Command1->click();
    EXPECT_EQ(steps, QStringList({ "promo.MT|promo" }));
    // The file name is already in the request when the step runs, so a refusal leaves it there;
    // what must not happen is the builder being shown.
    EXPECT_EQ(AdRequests::get().AdTextFileName, "promo.MT");
    EXPECT_FALSE(builder->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->txtName->text(), "promo");
}

TEST_F(NewAd, BlankAndUnsafeNamesAreRefusedWithAMessage)
{
    frmMakeAdLine* window = open();
    const QString unsafe = "An Ad filename cannot hold \\ / : or control characters... please try again with "
                           "a different Ad filename";
    struct Case {
        const char* name;
        QString message;
    };
    for (const Case& c :
        { Case { "", "Enter File Name" }, Case { "   ", "Enter File Name" }, Case { "..\\..\\promo", unsafe },
            Case { "ads/promo", unsafe }, Case { "C:promo", unsafe }, Case { "..", unsafe } }) {
        MessageSink::clear();
        // A mark that shows whether a refused name got as far as the builder.
        builder->lblAdname->setText("before");
        window->txtName->setText(c.name);
        window->Command1->click();
        EXPECT_EQ(MessageSink::shown(), QStringList({ c.message })) << c.name;
        EXPECT_EQ(builder->lblAdname->text(), "before") << c.name;
        EXPECT_TRUE(window->isVisible());
    }
    // Refusal comes before the step is called, for blank names as well as for unsafe ones.
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(NewAd, WithoutTheLibrarysStepTheWindowSaysSoAndStays)
{
    // Opened directly and not through open(), so the request has no step to call. The name is
    // valid, which leaves the missing step as the only reason to refuse.
    frmMakeAdLine* window = qobject_cast<frmMakeAdLine*>(Forms::show("frmMakeAdLine"));
    window->txtName->setText("promo");
    window->Command1->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "New ads are made from the ad library... please open it and try again" }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(builder->isVisible());
}
