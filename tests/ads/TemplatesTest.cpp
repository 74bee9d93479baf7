// Flash text templates: the file, applying it to a movie (on air and in the
// previews) and the editor panel of the graphic picker.
#include "ads/AdTemplates.h"
#include "ads/AdsRegistration.h"
#include "ads/TemplateEditorPanel.h"
#include "ads/TemplateRecord.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/StartUp.h"
#include "overlays/ScrollAdFiles.h"
#include "render/FlashMovie.h"
#include "platform/MessageSink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Checks Flash text templates from the bytes on disk up to the movie variables they fill. Each
// test gets its own temporary drives, with the data folder set to a path on drive C. The code
// under test is given Windows paths, while the tests look at the same files through local and
// bytesOf. The expected file contents are built slot by slot, independently of the code that
// writes them.
class Templates : public testing::Test {
protected:
    // Constructed before the constructor's body runs, which already needs drive C to make the
    // templates folder.
    TempDrives drives;

    Templates()
    {
        StartUp::resetShared();
        App.DataFolder = "C:\\Pellior3";
        QDir().mkpath(local("images/templates"));
        MessageSink::clear();
    }
    // Takes out the reader that registerAdsAtStartUp installs, so that it does not stay in place
    // for the next test.
    ~Templates() override { ScrollAdFiles::install(nullptr); }

    QString local(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    QByteArray bytesOf(const QString& relative) const { return TempDrives::readFile(local(relative)); }

    // One slot as the editor writes it: the line text, then the reserved
    // fields blank or zero, then nothing.
    static QByteArray slot(const QByteArray& text)
    {
        // Cut first, then padded, so the text field is 200 bytes for a text of any length: 250
        // characters lose their last 50, and an empty text becomes 200 blanks.
        QByteArray s = text.left(200).leftJustified(200, ' ');
        s += QByteArray(5 * 200 + 6 * 500, ' ');
        s += QByteArray(5 * 2 + 5 * 4, '\0');
        s += QByteArray(6 * 30, ' ');
        // The fields add up as 200 + 4000 + 30 + 180 = 4410 bytes; zeros then fill the slot to its
        // full 8792, which is the distance from one slot to the next.
        EXPECT_EQ(s.size(), 4410);
        return s + QByteArray(8792 - 4410, '\0');
    }

    static FlashTextTemplate sample()
    {
        // Lines counts from 0 while the movie's variables count from 1, so index 99 is txtline100.
        // The blanks around the second line are there to show where trimming happens.
        FlashTextTemplate tpl = FlashTextTemplate::empty();
        tpl.Language = "Gujrati";
        tpl.Lines[0] = "Big sale";
        tpl.Lines[1] = "  Sunday only  ";
        tpl.Lines[99] = "Line one hundred";
        return tpl;
    }
};

}

TEST_F(Templates, TheFileByteForByteAndReadBack)
{
    FlashTextTemplate tpl = sample();
    tpl.Lines[2] = QString(250, 'x');
    TemplateRecord::write("C:\\Pellior3\\images\\templates\\sale.tpl", tpl);

    // Slot 0 holds the language and slot n holds Lines[n - 1], which makes 101 slots in all. The
    // loop below fills slots 4 to 99, the lines left empty, and the last line takes slot 100.
    QByteArray expected
        = slot("Gujrati") + slot("Big sale") + slot("  Sunday only  ") + slot(QByteArray(200, 'x'));
    for (int n = 4; n <= 99; ++n)
        expected += slot("");
    expected += slot("Line one hundred");
    EXPECT_EQ(bytesOf("images/templates/sale.tpl"), expected);

    const auto back = TemplateRecord::read("C:\\Pellior3\\images\\templates\\sale.tpl");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Language, "Gujrati");
    ASSERT_EQ(back->Lines.size(), 100);
    EXPECT_EQ(back->Lines[1], "Sunday only"); // readers trim
    EXPECT_EQ(back->Lines[2], QString(200, 'x'));
    EXPECT_EQ(back->Lines[99], "Line one hundred");
}

// The count comes from the file's length alone. A rest of at least 4410 bytes is one more record,
// a shorter one is not: 4395 bytes give 0, and 100 full slots plus 4410 bytes give 101.
TEST_F(Templates, RecordCountOfShortAndEmptyFiles)
{
    struct Case {
        qint64 length;
        int count;
    };
    // A last slot that ends right after its fields still counts.
    for (const Case& c : std::initializer_list<Case> { { 0, 0 }, { 4395, 0 }, { 4410, 1 }, { 8792, 1 },
             { 100 * 8792 + 4410, 101 }, { 101 * 8792, 101 } })
        EXPECT_EQ(TemplateRecord::recordCount(c.length), c.count) << c.length;

    const QString path = "C:\\Pellior3\\images\\templates\\short.tpl";
    EXPECT_FALSE(TemplateRecord::read(path)); // missing
    TempDrives::writeFile(local("images/templates/short.tpl"), {});
    EXPECT_FALSE(TemplateRecord::read(path)); // empty
    // Three records, the last without its zero filling. They give the language and two lines; the
    // third line has no record behind it and must still read as empty.
    TempDrives::writeFile(
        local("images/templates/short.tpl"), slot("Tamil") + slot("one") + slot("two").left(4410));
    const auto tpl = TemplateRecord::read(path);
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->Language, "Tamil");
    EXPECT_EQ(tpl->Lines.mid(0, 3), QStringList({ "one", "two", "" })); // past the end: empty
    EXPECT_EQ(tpl->Lines.size(), 100);
}

TEST_F(Templates, ApplySetsEveryLineTrimmedThroughTheInstalledReader)
{
    TemplateRecord::write("C:\\Pellior3\\images\\templates\\sale.tpl", sample());
    registerAdsAtStartUp(); // the scroll band and the builder's preview reach it here

    // Both spellings must lead to the one sale.tpl, since the movie's extension is replaced
    // whatever its case.
    for (const char* movieName : { "sale.swf", "sale.SWF" }) {
        FlashMovie movie;
        ScrollAdFiles::get().ApplyTemplateText(movieName, movie);
        EXPECT_EQ(movie.GetVariable("txtline1"), "Big sale") << movieName;
        EXPECT_EQ(movie.GetVariable("txtline2"), "Sunday only");
        EXPECT_EQ(movie.GetVariable("txtline100"), "Line one hundred");
        EXPECT_EQ(movie.GetVariable("txtline3"), "");
        // A template has 100 lines, so nothing is set beyond txtline100.
        EXPECT_EQ(movie.GetVariable("txtline101"), "");
    }
}

TEST_F(Templates, AMovieWithoutATemplateKeepsItsOwnTexts)
{
    registerAdsAtStartUp();
    TempDrives::writeFile(local("images/templates/empty.tpl"), {});
    // No template file, an empty one, and a name that climbs out of the folder: none has a record
    // to read, so the movie must be left as it was.
    for (const char* movieName : { "plain.swf", "empty.swf", "..\\..\\x.swf" }) {
        FlashMovie movie;
        movie.SetVariable("txtline1", "built in");
        ScrollAdFiles::get().ApplyTemplateText(movieName, movie);
        EXPECT_EQ(movie.GetVariable("txtline1"), "built in") << movieName;
        EXPECT_EQ(movie.GetVariable("txtline2"), "") << movieName;
    }
    // Applying only reads. It is the editor that creates a missing template, as soon as it opens
    // the movie.
    EXPECT_FALSE(QFile::exists(local("images/templates/plain.tpl")));
}

// The extension is cut by length, not at the first dot, so a.b.swf keeps its inner dot. A font can
// be asked for by language name or by number, and an unknown language gives an empty name.
TEST(TemplateNames, LessTheLastFourCharactersAndTheFonts)
{
    EXPECT_EQ(AdTemplates::templateName("sale.swf"), "sale.tpl");
    EXPECT_EQ(AdTemplates::templateName("sale.SWF"), "sale.tpl");
    EXPECT_EQ(AdTemplates::templateName("a.b.swf"), "a.b.tpl");
    EXPECT_EQ(AdTemplates::fontName("Gujrati"), "GujratiLys 070");
    EXPECT_EQ(AdTemplates::fontName(7), "BRH Malayalam RN");
    EXPECT_EQ(AdTemplates::fontName("Klingon"), "");
    EXPECT_EQ(AdTemplates::languages().size(), 8);

    // An uninstalled display font falls back to the application's font.
    EXPECT_EQ(AdTemplates::displayFont("No Such Display Font 160").family(), QApplication::font().family());
    for (const QString& family : QFontDatabase::families()) {
        // The application's own font is skipped because the fallback would give the same answer.
        // One other installed family is enough, so the loop stops after it.
        if (!QFontDatabase::hasFamily(family) || family == QApplication::font().family()) continue;
        EXPECT_EQ(AdTemplates::displayFont(family).family(), family);
        break;
    }
}

namespace {

class TemplateEditor : public Templates {
protected:
    FlashMovie preview;
    // Declared after preview because it keeps working on that movie: members are destroyed in
    // reverse order, so the panel goes first.
    TemplateEditorPanel panel { &preview };

    // Changes one line as an operator would, with row 1 being the first line. The grid click must
    // come before the text, because a click fills Text2 itself and would replace what was typed.
    void editLine(int row, const QString& text)
    {
        panel.MSFlexGrid1_Click(row, 1);
        panel.Text2->setText(text);
        panel.Command1->click();
    }
};

}

// Row 0 of the grid is the heading, so grid rows and line numbers agree from 1 to 100. The name
// shown and the file written end in .tpl although the movie was opened as .SWF.
TEST_F(TemplateEditor, OpeningAMovieWritesItsTemplateAtOnce)
{
    EXPECT_EQ(panel.cmdLang->currentText(), "English");
    EXPECT_EQ(panel.lineText(100), "");
    EXPECT_EQ(panel.MSFlexGrid1->item(0, 1)->text(), "Text");
    EXPECT_EQ(panel.MSFlexGrid1->item(100, 0)->text(), "100");

    panel.OpenMovie("sale.SWF");
    EXPECT_EQ(panel.lblFilename->text(), "sale.tpl");
    EXPECT_TRUE(preview.Movie().endsWith("/Pellior3/images/sale.SWF"));
    EXPECT_TRUE(preview.Playing());
    QByteArray expected = slot("English");
    for (int n = 1; n <= 100; ++n)
        expected += slot("");
    EXPECT_EQ(bytesOf("images/templates/sale.tpl"), expected);
}

TEST_F(TemplateEditor, UpdateHandsLinesUntrimmedSavesAndReloadsThemTrimmed)
{
    panel.OpenMovie("sale.swf");
    editLine(100, "  last words  ");
    EXPECT_EQ(panel.lineText(100), "  last words  ");
    EXPECT_EQ(preview.GetVariable("txtline100"), "  last words  ");
    editLine(1, QString(250, 'y'));

    // A click on the number column: the next Update changes no line.
    panel.MSFlexGrid1_Click(5, 0);
    EXPECT_EQ(panel.Text2->text(), "5");
    panel.Text2->setText("not a line");
    panel.Command1->click();
    EXPECT_EQ(panel.lineText(5), "");

    panel.OpenMovie("other.swf"); // a movie without a template starts from empty lines
    EXPECT_EQ(panel.lineText(100), "");
    EXPECT_EQ(preview.GetVariable("txtline100"), "");

    // Another movie was opened in between and emptied the panel, so these values can only come
    // from the file: trimmed, and 250 characters cut to 200.
    panel.OpenMovie("sale.swf");
    EXPECT_EQ(panel.lineText(100), "last words");
    EXPECT_EQ(panel.lineText(1), QString(200, 'y'));
    FlashMovie onAir;
    AdTemplates::ApplyTemplateText("sale.swf", onAir);
    EXPECT_EQ(onAir.GetVariable("txtline100"), "last words");
}

TEST_F(TemplateEditor, TheLanguageChoosesTheFontAndIsStoredWithTheNextUpdate)
{
    panel.OpenMovie("sale.swf");
    editLine(1, "Sale");
    panel.cmdLang->setCurrentIndex(2);
    panel.cmdLang_Click(2);
    // Compared through displayFont, so the check holds whether the font is installed or falls back
    // to the application's.
    EXPECT_EQ(panel.Text2->font().family(), AdTemplates::displayFont("GujratiLys 070").family());
    EXPECT_EQ(panel.lineText(1), "Sale");
    // Choosing a language changes only the panel; the file keeps the old one until Command1 is
    // clicked.
    EXPECT_EQ(TemplateRecord::read("C:\\Pellior3\\images\\templates\\sale.tpl")->Language, "English");
    panel.Command1->click();
    EXPECT_EQ(TemplateRecord::read("C:\\Pellior3\\images\\templates\\sale.tpl")->Language, "Gujrati");

    // Moves the box off Gujrati first, so that finding it there after opening shows it was read
    // from the file.
    panel.cmdLang->setCurrentIndex(0);
    panel.OpenMovie("sale.swf");
    EXPECT_EQ(panel.cmdLang->currentText(), "Gujrati");

    // A movie without a template takes neither the lines nor the language of the last one.
    panel.OpenMovie("fresh.swf");
    EXPECT_EQ(panel.cmdLang->currentText(), "English");
    EXPECT_EQ(panel.lineText(1), "");
    EXPECT_EQ(panel.Text2->font().family(), AdTemplates::displayFont("Arial").family());
    EXPECT_EQ(TemplateRecord::read("C:\\Pellior3\\images\\templates\\fresh.tpl")->Lines.value(0), "");
}

// Without its folder the template cannot be written when the movie is opened. The list must hold
// exactly one message, which works because the fixture clears the sink before each test.
TEST_F(TemplateEditor, AFailedSaveShowsTheRoutinesMessageAndWritesNothing)
{
    QDir(local("images/templates")).removeRecursively();
    panel.OpenMovie("sale.swf");
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when saving the Text Template TPS 76" }));
    EXPECT_FALSE(QFile::exists(local("images/templates/sale.tpl")));
}
