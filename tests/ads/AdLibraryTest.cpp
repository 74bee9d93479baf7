/*
 * Drives the ad library in the builder window and the ad editor it opens: opening, creating,
 * replicating and deleting ads. Tests put ad files into a temporary data folder, click as a user
 * would, answer dialogs through ReplyRoutes, and then read either the editor's controls or the
 * files left behind. An ad's settings travel in one text of fixed columns, which the Layout helper
 * builds and expectShown() checks after it has been applied. New ads are handed over through the
 * shared AdRequests, where the text file name is set before GoaheadNF is called.
 */
#include "MakeScriptTestFixture.h"
#include "ads/AdRequests.h"
#include "ads/frmMakeAdLine.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeAdsControls.h"
#include "platform/ProfileFile.h"
#include "platform/RecordFileLayout.h"
#include "render/RichTextBox.h"
#include "support/WindowCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace {

// A layout text column by column.
struct Layout {
    // Numbers must be given at full width, zeros included, because text() joins them as they are;
    // one digit too few moves each later column.
    QString graphicHeight = "075", overlap = "-", stripTop = "0450", speed = "02", left = "00000",
            width = "00720", height = "00100", jpg = "", textBoxHeight = "0050", graphicTop = "0000",
            textTop = "0010", alphaG = "250", alphaT = "250", utf = "0", font = "Arial", colour = "16777215",
            size = "20", bold = "1";
    QString text() const
    {
        // The part up to and including alphaT is 72 characters long; utf, font, colour, size and
        // bold bring it to 120. The three padded texts are filled with blanks but not cut.
        return graphicHeight + overlap + stripTop + "-" + speed + "-" + left + "-" + width + "-" + height
            + "-" + jpg.leftJustified(24) + textBoxHeight + graphicTop + textTop + alphaG + alphaT + utf
            + font.leftJustified(36) + colour.leftJustified(8) + size + bold;
    }
};

// What the builder shows once a layout is applied.
struct Shown {
    // Values are filled in by position, here and in the expected lists, so a change in the field
    // order has to be made in shown() and in each of those lists.
    bool overlap;
    int alphaG, alphaT;
    bool utf;
    QString font;
    int size;
    bool bold;
    int graphicHeight, stripTop;
    QString speed;
    int left, width, height, textBoxHeight, graphicTop, textTop;
    QString jpg;
};

class AdLibraryTest : public MakeScriptTest {
protected:
    frmMakeScript* library()
    {
        auto* b = static_cast<frmMakeScript*>(Forms::show("frmMakeScript"));
        // Lets events queued by showing the window run before a test starts clicking.
        QApplication::processEvents();
        return b;
    }
    static frmMakeAds* ads() { return Forms::find<frmMakeAds>("frmMakeAds"); }

    void writeLayoutAd(const QString& name, const QString& layout, double back = 0,
        const QList<AdGraphicRow>& graphics = {}) const
    {
        // The -420 comes back as the end point label, the 33 as the top of the middle picture, and
        // back as the background colour.
        StripAdFile::write("C:\\Pellior3\\ads\\" + name, AdRecord { 10, layout, -420, 33, back }, graphics);
    }

    // Selects the ad and presses the open button. The editor is looked up afresh after the click,
    // since opening may replace it, and the result is null if none is loaded.
    frmMakeAds* open(frmMakeScript* b, const QString& name)
    {
        clickAd(b, name);
        b->Command1->click();
        return ads();
    }

    static Shown shown(frmMakeAds* a)
    {
        // Collects the state from sliders, labels and the text box itself. Speed stays text, so
        // that the test sees "2" and not the stored "02".
        return Shown { a->chkOverlap->isChecked(), a->sldAlphaG->value(), a->sldAlphaT->value(),
            a->chkUnicode->isChecked(), a->txtUNICODE->font().family(), a->Slider1->value(),
            a->txtUNICODE->font().bold(), a->Slider4->value(), a->lblScrollLevel->text().toInt(),
            a->txtScrollSpeed->text(), a->lblScLeft->text().toInt(), a->lblScWidth->text().toInt(),
            a->Slider8->value(), a->lblTextBoxHeight->text().toInt(), a->Slider3->value(),
            a->Slider2->value(), a->lblJPGSCROLL->text() };
    }
    // Compares field by field, not as a whole, so a failure names the setting as well as the case
    // given in what.
    static void expectShown(frmMakeAds* a, const Shown& e, const std::string& what)
    {
        const Shown s = shown(a);
        EXPECT_EQ(s.overlap, e.overlap) << what;
        EXPECT_EQ(s.alphaG, e.alphaG) << what;
        EXPECT_EQ(s.alphaT, e.alphaT) << what;
        EXPECT_EQ(s.utf, e.utf) << what;
        EXPECT_EQ(s.font, e.font) << what;
        EXPECT_EQ(s.size, e.size) << what;
        EXPECT_EQ(s.bold, e.bold) << what;
        EXPECT_EQ(s.graphicHeight, e.graphicHeight) << what;
        EXPECT_EQ(s.stripTop, e.stripTop) << what;
        EXPECT_EQ(s.speed, e.speed) << what;
        EXPECT_EQ(s.left, e.left) << what;
        EXPECT_EQ(s.width, e.width) << what;
        EXPECT_EQ(s.height, e.height) << what;
        EXPECT_EQ(s.textBoxHeight, e.textBoxHeight) << what;
        EXPECT_EQ(s.graphicTop, e.graphicTop) << what;
        EXPECT_EQ(s.textTop, e.textTop) << what;
        EXPECT_EQ(s.jpg, e.jpg) << what;
        // From here on the effects of the layout are checked, not just the controls: the JPG
        // option, the scroll speed in the settings, and the place and size of the strip and
        // picture boxes.
        EXPECT_EQ(a->chkUseJPGSCROLL->isChecked(), !e.jpg.isEmpty()) << what;
        EXPECT_EQ(Settings.news.CaptionScrollSpeed, e.speed.toInt()) << what;
        EXPECT_EQ(a->CrwBox2003->x(), e.left) << what;
        EXPECT_EQ(a->CrwBox2003->width(), e.width) << what;
        EXPECT_EQ(a->CrwBox2003->height(), e.height) << what;
        // The spelled-out list type converts the pointers to a common QWidget*.
        for (QWidget* box : std::initializer_list<QWidget*> { a->picPng, a->xpic4[0], a->xpic4[2] })
            EXPECT_EQ(box->height(), e.graphicHeight) << what;
    }
};

}

TEST_F(AdLibraryTest, OpenAppliesTheStoredLayoutWithItsDefaultsAndLimits)
{
    struct Case {
        const char* what;
        std::function<void(Layout&)> change;
        Shown expected;
    };
    // What the unchanged Layout should lead to; the cases below state their differences from it.
    const Shown stored { false, 250, 250, false, "Arial", 20, true, 75, 450, "2", 0, 720, 100, 50, 0, 10,
        "" };
    // Works on a copy, so one case's changes do not leak into the next.
    auto with = [&](std::function<void(Shown&)> f) {
        Shown s = stored;
        f(s);
        return s;
    };
    // Limits differ by field. A width of 0 or 800 becomes 720, and speeds 00 and 12 fall back to 2
    // while -3 is kept, but a top of 900 is pulled back to 500. Left and width are not checked
    // together: 140 + 640 = 780 passes the 720 limit and both stay.
    const std::vector<Case> cases {
        { "as stored", [](Layout&) {}, stored },
        { "left 140, width 640",
            [](Layout& l) {
                l.left = "00140";
                l.width = "00640";
            },
            with([](Shown& s) {
                s.left = 140;
                s.width = 640;
            }) },
        { "width past the frame", [](Layout& l) { l.width = "00800"; }, stored },
        { "width 0", [](Layout& l) { l.width = "00000"; }, stored },
        { "speed 00", [](Layout& l) { l.speed = "00"; }, stored },
        { "speed 12", [](Layout& l) { l.speed = "12"; }, stored },
        { "speed -3", [](Layout& l) { l.speed = "-3"; }, with([](Shown& s) { s.speed = "-3"; }) },
        { "top past the frame", [](Layout& l) { l.stripTop = "0900"; },
            with([](Shown& s) { s.stripTop = 500; }) },
        { "zeros take defaults",
            [](Layout& l) {
                // For these fields zero means "not set" and gives way to a default, such as 320
                // for the strip top. The graphic top is different: 0 is a real position there and
                // stays.
                l.graphicHeight = "000";
                l.stripTop = "0000";
                l.height = "00000";
                l.textBoxHeight = "0000";
                l.alphaG = l.alphaT = "000";
                l.size = "00";
                l.font = "";
                l.bold = "0";
            },
            with([](Shown& s) {
                s.graphicHeight = 75;
                s.stripTop = 320;
                s.height = 250;
                s.textBoxHeight = 50;
                s.alphaG = s.alphaT = 255;
                s.size = 10;
                s.bold = false;
            }) },
        { "overlap, single line, JPG strip",
            [](Layout& l) {
                l.overlap = "Y";
                l.utf = "1";
                l.font = "Liberation Serif";
                l.jpg = "strip.jpg";
                l.graphicTop = "0040";
            },
            with([](Shown& s) {
                s.overlap = s.utf = true;
                s.font = "Liberation Serif";
                s.jpg = "strip.jpg";
                s.graphicTop = 40;
            }) },
    };
    frmMakeScript* b = library();
    for (const Case& c : cases) {
        Layout l;
        c.change(l);
        // Guards the test data: with a wrong length the columns would be misread and the case
        // would test something else.
        ASSERT_EQ(l.text().size(), 120) << c.what;
        // The same file is rewritten for each case, so the editor has to read it again on each
        // open.
        writeLayoutAd("Promo.ad", l.text());
        frmMakeAds* a = open(b, "Promo.ad");
        ASSERT_NE(a, nullptr);
        expectShown(a, c.expected, c.what);
        // The font list repeats the stored name even when it is blank, whereas the text box then
        // falls back to Arial.
        EXPECT_EQ(a->cmbFont->currentText(), l.font) << c.what;
        EXPECT_EQ(a->lblutfcolor->text(), "16777215") << c.what;
        if (l.jpg.isEmpty()) {
            EXPECT_FALSE(a->cmdSelectJPGSCROLL->isEnabled()) << c.what;
        }
    }
}

TEST_F(AdLibraryTest, OpenFillsGraphicsColoursTextsAndNameIntoAFreshBuilder)
{
    Layout overlap;
    overlap.overlap = "Y";
    overlap.utf = "1";
    writeLayoutAd("Banner.ad", overlap.text(), 1048592,
        { { 0, "left.jpg", 17, 5 }, { 1, "middle.swf", 3, 8 }, { 2, "C:\\Banners\\right.png", 0, 0 } });
    // The case differs from that of Banner.ad, so the companion file has to be found regardless of
    // case; PLAIN.MT below does the same for the rich text.
    write("ads/banner.MT.utf", "Single line\r\n");
    Layout plain;
    plain.bold = "0";
    writeLayoutAd("Plain.ad", plain.text(), 255);
    write("ads/PLAIN.MT", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 Big sale\\par}");
    frmMakeScript* b = library();

    frmMakeAds* a = open(b, "Banner.ad");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->lblAdname->text(), "Banner");
    EXPECT_TRUE(a->windowTitle().endsWith(" - Banner.ad"));
    EXPECT_EQ(AdRequests::get().AdTextFileName, "Banner.mt");
    EXPECT_EQ(a->lblEndPoint->text(), "-420");
    EXPECT_EQ(a->lblBackColor->text(), "1048592");
    EXPECT_TRUE(a->Check2->isChecked());
    EXPECT_EQ(a->xpic4[1]->y(), 33);
    // Three graphics and the heading row.
    EXPECT_EQ(a->MSFlexGrid1->Rows(), 4);
    const QStringList files { "left.jpg", "middle.swf", "C:\\Banners\\right.png" };
    for (int r = 1; r <= 3; ++r) {
        // Sequence numbers start at 1, positions at 0. The position is also the index of the
        // picture's check box.
        EXPECT_EQ(a->MSFlexGrid1->TextMatrix(r, AdGraphicsGrid::Sequence), QString::number(r));
        EXPECT_EQ(a->MSFlexGrid1->TextMatrix(r, AdGraphicsGrid::Position), QString::number(r - 1));
        EXPECT_EQ(a->MSFlexGrid1->TextMatrix(r, AdGraphicsGrid::File), files[r - 1]);
        // Shows 0 on each row, although the third numbers stored above are 17, 3 and 0.
        EXPECT_EQ(a->MSFlexGrid1->TextMatrix(r, AdGraphicsGrid::Effect), "0");
        EXPECT_TRUE(a->Check1[size_t(r - 1)]->isChecked());
    }
    EXPECT_EQ(a->MSFlexGrid1->TextMatrix(2, AdGraphicsGrid::Duration), "8");
    EXPECT_TRUE(a->chkUnicode->isChecked());
    // The line end stored in the file is not part of the text shown.
    EXPECT_EQ(a->txtUNICODE->text(), "Single line");
    EXPECT_EQ(a->RichTextBox2->toPlainText(), "Single line");
    EXPECT_TRUE(a->chkOverlap->isChecked());

    // The next ad starts from a builder of its own: nothing of Banner carries over.
    a = open(b, "Plain.ad");
    EXPECT_FALSE(a->chkOverlap->isChecked());
    EXPECT_FALSE(a->Check2->isChecked());
    EXPECT_FALSE(a->Check1[0]->isChecked());
    EXPECT_EQ(a->MSFlexGrid1->Rows(), 2); // the no-graphic record
    // An ad written without graphics still gets one record named "None", which appears as a row.
    EXPECT_EQ(a->MSFlexGrid1->TextMatrix(1, AdGraphicsGrid::File), "None");
    EXPECT_EQ(a->txtUNICODE->text(), "");
    // Trimmed because the closing \par leaves a paragraph break after the text.
    EXPECT_EQ(a->RichTextBox1->toPlainText().trimmed(), "Big sale");
    EXPECT_EQ(a->RichTextBox2->toPlainText().trimmed(), "Big sale");
    EXPECT_TRUE(a->windowTitle().endsWith(" - Plain.ad"));
    EXPECT_FALSE(a->windowTitle().contains("Banner"));

    // The layout record alone: the graphics list keeps only its headings.
    write("ads/Lone.ad", AdRecord { 10, plain.text(), 1, 0, 0 }.toRecord().bytes());
    a = open(b, "Lone.ad");
    EXPECT_EQ(a->MSFlexGrid1->Rows(), 1);

    // A damaged colour beyond 32 bits stops the open with its error.
    writeLayoutAd("Damaged.ad", plain.text(), 1e300);
    MessageSink::clear();
    open(b, "Damaged.ad");
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown()[0].startsWith("Error when editing the Ad Group MKSC 6"))
        << MessageSink::shown()[0].toStdString();

    // Nothing selected; movies open nothing on a double-click.
    b->File1->setCurrentRow(-1);
    MessageSink::clear();
    b->Command1->click();
    EXPECT_EQ(MessageSink::shown(), QStringList("Please select an Ad file ..."));
    write("ads/Movie.swf", "x");
    clickAd(b, "Movie.swf");
    EXPECT_FALSE(b->Command1->isEnabled());
}

TEST_F(AdLibraryTest, NewStartsFromTheStoredDefaultsFirst72Columns)
{
    frmMakeScript* b = library();
    // Does what the new-ad window does: sets the shared text file name, then makes the call. A
    // result of true means the name was refused and the window should stay open.
    auto newAd = [](const QString& name) {
        AdRequests::get().AdTextFileName = name + ".MT";
        return AdRequests::get().GoaheadNF(name + ".MT", name);
    };

    // No default stored: every field takes its own default.
    ASSERT_TRUE(bool(AdRequests::get().GoaheadNF));
    EXPECT_FALSE(newAd("Fresh"));
    frmMakeAds* a = ads();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->lblAdname->text(), "Fresh");
    EXPECT_TRUE(a->windowTitle().endsWith(" - Fresh.ad"));
    // Besides the defaults seen for zeros, a missing layout leaves bold off and both the graphic
    // and text top at 0.
    expectShown(a,
        Shown { false, 255, 255, false, "Arial", 10, false, 75, 320, "2", 0, 720, 250, 50, 0, 0, "" },
        "no default");

    // A stored default: its positions and alphas, not its single-line text settings.
    Layout stored;
    // The alphas end at column 72, the last one taken over. The single-line flag, font, size and
    // bold lie beyond it, so Courier, 30 and bold must not appear in the new ad.
    stored.alphaT = "250";
    stored.alphaG = "200";
    stored.utf = "1";
    stored.font = "Courier";
    stored.size = "30";
    stored.overlap = "Y";
    ProfileFile::writeString(CurrentIniPath, "General", "ScrollPos", stored.text());
    EXPECT_FALSE(newAd("Second"));
    a = ads();
    expectShown(a,
        Shown { true, 200, 250, false, "Arial", 10, false, 75, 450, "2", 0, 720, 100, 50, 0, 10, "" },
        "stored default");

    // Taken names stay with the new-ad window, the builder untouched.
    write("ads/taken.mt", "x");
    // There is no Movie.mt here: an existing .ad file alone is enough to make the name taken, just
    // as a .mt file alone is for "TAKEN".
    write("ads/Movie.ad", "x");
    // Hidden first, so that a refused name which still brought the editor up would be noticed.
    a->hide();
    for (const char* name : { "TAKEN", "movie", "..\\x" }) {
        MessageSink::clear();
        EXPECT_TRUE(newAd(name)) << name;
        EXPECT_EQ(MessageSink::shown().size(), 1) << name;
        EXPECT_FALSE(ads()->isVisible()) << name;
        EXPECT_EQ(ads()->lblAdname->text(), "Second");
    }
    EXPECT_EQ(MessageSink::shown().size(), 1);
    // The loop counts messages without reading them; one name is tried again for the exact
    // wording.
    MessageSink::clear();
    newAd("TAKEN");
    EXPECT_EQ(MessageSink::shown(),
        QStringList("Ad file by that name already exists... please try again with a different Ad filename"));
    (void)b;
}

TEST_F(AdLibraryTest, ReplicateAndDeleteByTheFilesTheyLeave)
{
    writeAd("promo.ad");
    write("ads/promo.mt", "rich");
    write("ads/promo.mt.UTF", "line\r\n");
    write("ads/Movie.swf", "movie");
    writeAd("Other.ad");
    frmMakeScript* b = library();
    // Answers the name question at once; whether the copy was made is then seen from the files.
    auto replicate = [&](const QString& source, const QString& name) {
        clickAd(b, source);
        b->Command9->click();
        EXPECT_EQ(DialogHost::lastInput().code, "DA");
        QString typed = name;
        ReplyRoutes::runInput("DA", typed);
    };
    auto files = [&] { return QDir(data("ads")).entryList(QDir::Files, QDir::Name); };

    // A copy consists of up to three files: the ad, its rich text and its single line.
    replicate("promo.ad", "promo2");
    EXPECT_EQ(read("ads/promo2.ad"), read("ads/promo.ad"));
    EXPECT_EQ(read("ads/promo2.mt"), "rich");
    EXPECT_EQ(read("ads/promo2.mt.UTF"), "line\r\n");
    // Without an extension in the typed name, the copy takes over that of the source.
    replicate("Movie.swf", "Clip");
    EXPECT_EQ(read("ads/Clip.swf"), "movie");

    // Refused: an existing ad (in any case), a path, the same name.
    const QStringList before = files();
    const QByteArray other = read("ads/Other.ad");
    // The whole folder listing is compared after each try, and the bytes of Other.ad after the
    // loop, so neither a stray file nor an overwritten one goes unnoticed.
    for (const char* name : { "OTHER", "promo2", "..\\promo3", "promo.ad" }) {
        MessageSink::clear();
        replicate("promo.ad", name);
        EXPECT_EQ(files(), before) << name;
    }
    EXPECT_EQ(read("ads/Other.ad"), other);
    replicate("promo.ad", "OTHER");
    EXPECT_EQ(MessageSink::shown(),
        QStringList("Ad file by that name already exists... please try again with a different Ad filename"));

    // Delete: No keeps both files; Yes removes the ad and its rich text, not its single line.
    clickAd(b, "promo.ad");
    b->Command3->click();
    EXPECT_EQ(DialogHost::lastYesNo().text, "Delete Ad File promo.ad ?");
    EXPECT_EQ(DialogHost::lastYesNo().code, "4");
    // The click just asks; the file stays until the answer 6, Yes, arrives.
    EXPECT_TRUE(exists("ads/promo.ad"));
    qint32 yes = 6;
    ReplyRoutes::runYesNo("4", yes);
    EXPECT_FALSE(exists("ads/promo.ad"));
    EXPECT_FALSE(exists("ads/promo.mt"));
    EXPECT_TRUE(exists("ads/promo.mt.UTF"));
    // Yes removes the file the question named, though another was clicked meanwhile.
    clickAd(b, "Clip.swf");
    b->Command3->click();
    clickAd(b, "Other.ad");
    ReplyRoutes::runYesNo("4", yes);
    EXPECT_FALSE(exists("ads/Clip.swf"));
    EXPECT_EQ(files(),
        QStringList({ "Movie.swf", "Other.ad", "promo.mt.UTF", "promo2.ad", "promo2.mt", "promo2.mt.UTF" }));

    // A copy under the deleted ad's name takes its own single line, not the one left behind.
    write("ads/promo2.mt.UTF", "second\r\n");
    replicate("promo2.ad", "promo");
    EXPECT_EQ(read("ads/promo.mt.UTF"), "second\r\n");
    EXPECT_EQ(read("ads/promo.mt"), "rich");

    b->File1->setCurrentRow(-1);
    MessageSink::clear();
    b->Command3->click();
    b->Command9->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "Please select an Ad file...", "Please select an Ad file to Replicate..." }));
}

TEST_F(AdLibraryTest, ANewAdKeepsTheNewAdWindowsPresetsAndNothingOfThePreviousAd)
{
    Layout overlap;
    overlap.overlap = "Y";
    writeLayoutAd(
        "Banner.ad", overlap.text(), 1048592, { { 0, "left.jpg", 17, 5 }, { 2, "right.jpg", 0, 4 } });
    write("ads/Banner.mt", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 Old text\\par}");
    frmMakeScript* b = library();
    frmMakeAds* a = open(b, "Banner.ad");
    // Without this, finding the option off later would prove nothing about the reset.
    ASSERT_TRUE(a->chkOverlap->isChecked());

    // What the new-ad window readies before it hands the name over.
    for (RichTextBox* box : { a->RichTextBox1, a->RichTextBox2 }) {
        // Black background and white text, set on the editor that still shows Banner.ad. They
        // belong to the new ad and must survive the clearing of the old one.
        box->setBackColor(0);
        box->setSelColor(0xFFFFFF);
    }
    a->FileNameToSaveAs = "Fresh.MT";
    // Together with the file name above, this is editor state set before the call, so GoaheadNF
    // must not wipe it or swap in an editor without it.
    a->lblFontSize->setText("4");
    AdRequests::get().AdTextFileName = "Fresh.MT";
    EXPECT_FALSE(AdRequests::get().GoaheadNF("Fresh.MT", "Fresh"));

    a = ads();
    EXPECT_FALSE(a->chkOverlap->isChecked());
    EXPECT_FALSE(a->Check2->isChecked());
    EXPECT_FALSE(a->Check1[0]->isChecked());
    EXPECT_FALSE(a->Check1[2]->isChecked());
    // Just the headings: a new ad has no graphics yet, not even the "None" record that a saved ad
    // without graphics has.
    EXPECT_EQ(a->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(a->RichTextBox1->toPlainText(), "");
    EXPECT_EQ(a->lblBackColor->text(), "");
    EXPECT_EQ(a->RichTextBox1->BackColor(), 0);
    // The current character format decides the colour of what is typed next, which is what counts
    // while the boxes are empty.
    for (RichTextBox* box : { a->RichTextBox1, a->RichTextBox2 })
        EXPECT_EQ(box->currentCharFormat().foreground().color(), QColor(255, 255, 255));
    EXPECT_EQ(a->FileNameToSaveAs, "Fresh.MT");
    EXPECT_EQ(a->lblFontSize->text(), "4");
    EXPECT_EQ(a->lblAdname->text(), "Fresh");
    // The old ad's name must be replaced in the title; adding the new one behind it would give
    // two.
    EXPECT_EQ(a->windowTitle().count(".ad"), 1);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(AdLibraryTest, MakeNewAdFileGoesThroughTheNewAdWindow)
{
    frmMakeScript* b = library();
    b->Command2->click();
    auto* window = Forms::find<frmMakeAdLine>("frmMakeAdLine");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->txtName->setText("promo");
    window->Command1->click();
    frmMakeAds* a = ads();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->lblAdname->text(), "promo");
    // The window was given "promo" and adds the extension itself.
    EXPECT_EQ(AdRequests::get().AdTextFileName, "promo.MT");
    EXPECT_EQ(a->Slider5->value(), 320);
    EXPECT_FALSE(window->isVisible());

    // A taken name keeps the window open for another one.
    write("ads/Taken.mt", "x");
    b->Command2->click();
    // Looked up again instead of reusing the earlier pointer, as the window was closed in between.
    window = Forms::find<frmMakeAdLine>("frmMakeAdLine");
    window->txtName->setText("TAKEN");
    window->Command1->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(MessageSink::shown().last(),
        "Ad file by that name already exists... please try again with a different Ad filename");
}

// A new ad's text is typed in the "Scroll Text" tab, as rich text or, with
// "Use UTF", as one line; Save keeps what was typed.
TEST_F(AdLibraryTest, NewAdTakesItsTextTypedInTheScrollTextTab)
{
    library()->Command2->click();
    auto* window = Forms::find<frmMakeAdLine>("frmMakeAdLine");
    ASSERT_NE(window, nullptr);
    window->txtName->setText("typed");
    window->Command1->click();
    frmMakeAds* a = ads();
    ASSERT_NE(a, nullptr);
    // The text boxes are on the second tab, which must be in front for them to receive typing.
    a->SSTab1->setCurrentIndex(1);
    // The helper returns a list of what went wrong, so an empty list means the text arrived.
    EXPECT_EQ(WindowCheck::typing(*a->RichTextBox1, "Fresh bread"), QStringList());
    a->chkUnicode->click();
    EXPECT_EQ(WindowCheck::typing(*a->txtUNICODE, "Open late"), QStringList());
    a->lblEndPoint->setText("-400");
    a->Command4_Click();
    // With the single-line option on, the line goes into the rich text file as well. The .UTF file
    // holds exactly that line and a line end, without formatting.
    EXPECT_TRUE(read("ads/typed.MT").contains("Open late")) << read("ads/typed.MT").toStdString();
    EXPECT_EQ(read("ads/typed.MT.UTF"), QByteArray("Open late\r\n"));
}
