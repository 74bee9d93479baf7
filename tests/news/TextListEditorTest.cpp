/*
 * Tests the text editor that the settings form opens on the breaking news and on the captions. A
 * button of settings() loads the file, editor() then finds the open form, and Command1 writes the
 * text back, so bytes on disk can be compared with the text shown. The caption strip is pressed
 * with and without an on-air link, and its effect is read from the window's caption movie and the
 * player's recorded calls.
 */
#include "OnAirFixture.h"
#include "core/Forms.h"
#include "engine/OperatorLink.h"
#include "news/Captions.h"
#include "news/frmEditNotepad.h"
#include "news/frmNewsRelevant.h"
#include "render/FlashMovie.h"
#include "support/LinkFakes.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Answers the on-air question with 1 and leaves the other calls to the fake link.
class OnAir : public FakeOperatorLink {
public:
    int OnAirFlag() override { return 1; }
};

class TextListEditorTest : public OnAirFixture {
protected:
    TextListEditorTest()
    {
        FontNames = QStringList { "Arial" };
        FontCount = 1;
    }
    ~TextListEditorTest() override
    {
        Forms::unloadAll();
        // No event loop runs here, so deletions that are still queued are carried out by hand
        // before the base fixture goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmNewsRelevant& settings()
    {
        return *qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
    }
    // Dereferences the lookup, so a button must have opened the editor first. After an unload the
    // reference is dead and has to be fetched again.
    frmEditNotepad& editor() { return *Forms::find<frmEditNotepad>(frmEditNotepad::WindowName); }
};

TEST_F(TextListEditorTest, AMissingBreakingNewsFileIsCreatedWithItsDefaultLine)
{
    settings().cmdEditBreakingNews->click();
    frmEditNotepad& e = editor();
    EXPECT_EQ(e.Text1->toPlainText(), NewsTextFiles::defaultBreakingNewsLine());
    EXPECT_TRUE(e.Label3->isVisible());
    EXPECT_EQ(e.windowTitle(), NewsTextFiles::breakingNewsPath());
}

TEST_F(TextListEditorTest, LeadingEmptyLinesAreDroppedAndTheSaveReportsOnlyAfterWriting)
{
    // The starred line is kept as ordinary text, and the editor's line feeds become CRLF again on
    // saving.
    write("BreakingNews.txt", "\r\n\r\nFirst\r\n*hidden\r\nLast\r\n");
    settings().cmdEditBreakingNews->click();
    frmEditNotepad& e = editor();
    EXPECT_EQ(e.Text1->toPlainText(), "First\n*hidden\nLast");
    e.Command1->click();
    EXPECT_EQ(read("BreakingNews.txt"), "First\r\n*hidden\r\nLast\r\n");
    EXPECT_EQ(e.Label2->text(), "Saved!");
}

// Saving what was read gives the same file: an empty text stays an empty
// file (not one empty line shown on air), and a text ending in an empty line keeps it.
TEST_F(TextListEditorTest, SavingTheBreakingNewsAsReadKeepsTheFile)
{
    for (const QByteArray& file : { QByteArray(""), QByteArray("First\r\n\r\n") }) {
        write("BreakingNews.txt", file);
        // The second round opens what the first one wrote, so a line gained or lost by a save
        // would show.
        for (int save = 0; save < 2; ++save) {
            settings().cmdEditBreakingNews->click();
            editor().Command1->click();
            EXPECT_EQ(read("BreakingNews.txt"), file);
        }
    }
    // The file holds "First" and an empty line by now, so this clears a filled file.
    editor().Text1->setPlainText("");
    editor().Command1->click();
    EXPECT_EQ(read("BreakingNews.txt"), "");
}

TEST_F(TextListEditorTest, AFailedSaveIsReportedAndNotShownAsSaved)
{
    QDir().mkpath(data("captions.txt")); // a folder where the file should be
    settings().cmdEditCaptions->click();
    frmEditNotepad& e = editor();
    e.Command1->click();
    EXPECT_TRUE(MessageSink::shown().last().startsWith("Error in text editor"));
    EXPECT_EQ(e.Label2->text(), "");
}

TEST_F(TextListEditorTest, CaptionsKeepTheirCommasAndTheRowsAfterTheTenth)
{
    QByteArray file;
    // Row 2 has a comma inside quotes, and rows 10 and 11 lie beyond the ten the editor shows.
    for (int i = 0; i < 12; ++i)
        file += i == 2 ? QByteArray("c2,\"Smith, Jr\",Mayor\r\n") : "c" + QByteArray::number(i) + ",n,d\r\n";
    write("captions.txt", file);
    settings().cmdEditCaptions->click();
    frmEditNotepad& e = editor();
    QStringList shown = e.Text1->toPlainText().split('\n');
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown[2], "c2,\"Smith, Jr\",Mayor");
    e.Text1->setPlainText(shown.mid(0, 5).join('\n')); // rows 5-9 deleted
    e.Command1->click();
    EXPECT_EQ(e.Label2->text(), "Saved!");
    const QList<QByteArray> lines = read("captions.txt").split('\n');
    EXPECT_EQ(lines[2], "c2,\"Smith, Jr\",Mayor\r");
    // Deleted rows are written as empty ones, so c10 and c11 keep their places. The \r remains
    // from splitting CRLF at \n.
    EXPECT_EQ(lines[5], ",,\r");
    EXPECT_EQ(lines[10], "c10,n,d\r");
    EXPECT_EQ(lines[11], "c11,n,d\r");

    Forms::unload(frmEditNotepad::WindowName);
    settings().cmdEditCaptions->click();
    EXPECT_EQ(editor().Text1->toPlainText().split('\n')[7], ",,");
}

TEST_F(TextListEditorTest, TheStripShowsTheCaptionOfTheButtonPressedOnlyOnAir)
{
    write("captions.txt",
        "a,Ann,Mayor\r\nb,Bob,Host\r\nc,Cy,Chef\r\nd,D,E\r\ne,E,F\r\nf,F,G\r\ng,G,H\r\nh,H,I\r\ni,Ivy,"
        "Judge\r\n");
    load();
    settings().cmdEditCaptions->click();
    frmEditNotepad& off = editor();
    EXPECT_FALSE(off.Command3->isEnabled());
    // A direct call reaches the handler even when the controls are disabled, so the handler itself
    // has to refuse off air.
    off.Picture13_MouseDown(451);
    EXPECT_EQ(window->shCaptions->GetVariable("txtname"), "");
    Forms::unload(frmEditNotepad::WindowName);

    Links::install<OperatorLink>(std::make_unique<OnAir>());
    settings().cmdEditCaptions->click();
    frmEditNotepad& e = editor();
    EXPECT_TRUE(e.Picture13->isEnabled());
    // Empties the record, so the single layer call expected below comes from this press and the
    // timer tick after it.
    cadmer->takeCalls();
    e.Picture13_MouseDown(451);
    EXPECT_EQ(window->shCaptions->GetVariable("txtname"), Captions::nameText("Bob"));
    Captions::of(window.get())->tmrCaptionOnAir_Timer();
    const OverlayLayerTable& t = overlayLayerTable();
    const QStringList laid = callsOn(t.layer(t.Caption));
    ASSERT_EQ(laid.size(), 1);
    EXPECT_TRUE(laid[0].startsWith(QString("SetPictureLayer(%1, ").arg(t.layer(t.Caption))))
        << laid[0].toStdString();
    EXPECT_TRUE(laid[0].endsWith(", 200, 0, 0)")) << laid[0].toStdString();
    // Position 451 fell on the second caption, Bob; 3700 falls on the ninth, Ivy.
    e.Picture13_MouseDown(3700);
    EXPECT_EQ(window->shCaptions->GetVariable("txtname"), Captions::nameText("Ivy"));
    e.txtDirectName->setText("Zed");
    e.txtDirectDes->setText("Guest");
    e.Command3->click();
    EXPECT_EQ(window->shCaptions->GetVariable("txtheading"), Captions::headingText("Guest"));
}

}
