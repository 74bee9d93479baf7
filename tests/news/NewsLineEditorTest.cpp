/*
 * The tests work the news-line editor through its own buttons and fields, then look at what it
 * left behind: message and end-point files, keys in pelr.ini, gradient pictures and the messages
 * shown. editLine() opens the editor for a line, and files meant to be loaded must be written
 * before that call. Save As is answered through the "FN" input route. The drawing tests run the
 * saved file through a separate InfoLineRenderer and compare it with the preview pixel by pixel,
 * and the last test checks the colour helpers alone.
 */
#include "NewsEditorFixture.h"
#include "core/Forms.h"
#include "news/InfoLineBackground.h"
#include "news/InfoLineRenderer.h"
#include "news/NewsRegistration.h"
#include "news/frmEditRTFNews.h"
#include "news/frmNewsRelevant.h"
#include "render/RichTextBox.h"
#include "platform/SharedHelpers.h"
#include "ui/SharedFields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace {

// The text is 24 characters long and "hour" starts at position 20; the selections below count on
// both. Sizes in RTF are half points, so fs40 is 20 points.
const QByteArray Rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue0;}"
                       "\\cf1\\f0\\fs40 Morning news on the hour\\par}";

class NewsLineEditorTest : public NewsEditorFixture {
protected:
    // The tests call this after editLine(). The message gets no file here: the file appears, in
    // upper case, with the editor's first successful save.
    void makeNew(const QString& name)
    {
        auto* maker = qobject_cast<frmMakeInfoLine*>(Forms::show(frmMakeInfoLine::WindowName));
        maker->txtName->setText(name);
        maker->Command1->click();
    }
    // Names come back in file order, so comparing the list also checks the order in which the keys
    // were written.
    QStringList iniKeys() const
    {
        QStringList names;
        for (const QByteArray& line : read("pelr.ini").split('\n'))
            if (line.contains('=')) names << QString::fromLatin1(line.left(line.indexOf('=')));
        return names;
    }
    // A missing key gives "<absent>", which tells it from a key with an empty value. The equals
    // sign is part of the match, so a longer key with the same beginning is not taken.
    QString iniKey(const QString& name) const
    {
        for (const QByteArray& line : read("pelr.ini").split('\n'))
            if (line.startsWith(name.toLatin1() + '='))
                return QString::fromLatin1(line.mid(line.indexOf('=') + 1)).trimmed();
        return "<absent>";
    }
};

TEST_F(NewsLineEditorTest, ANewMessageNeedsAnEndPointThenSavesWithItsFileAndKeys)
{
    frmEditRTFNews& e = editLine(1);
    EXPECT_FALSE(e.RichTextBox1->isEnabled()); // an empty folder
    makeNew("Morning");
    e.RichTextBox1->setTextRTF(QString::fromLatin1(Rtf));
    // An end point of 0 is refused for rich text before anything is written, neither the message
    // nor the settings.
    e.lblEndPoint->setText("0");
    e.Command1->click();
    EXPECT_EQ(MessageSink::shown().last(), "Please set the End Point");
    EXPECT_FALSE(exists("Info1/MORNING.RTF"));
    EXPECT_FALSE(exists("pelr.ini"));

    // The end point is cleared, stepped up by the buttons and then taken over by Set, which puts
    // the distance into the label with a minus sign.
    e.cmdClearEndPoint->click();
    for (int i = 0; i < 3; ++i)
        e.UpDown[0]->click();
    for (int i = 0; i < 2; ++i)
        e.UpDown[5]->click();
    e.cmdSetEndPoint->click();
    EXPECT_EQ(e.lblEndPoint->text(), "-1780");
    // A transparency of 0 is not kept: the key checked below holds 255.
    e.txtTransInfo->setText("0");
    e.Command1->click();

    EXPECT_TRUE(exists("Info1/MORNING.RTF"));
    EXPECT_EQ(read("Info1/MORNING.txt"), "-1780\r\n");
    EXPECT_EQ(iniKeys(),
        (QStringList { "RTFNEWSCOLOR1", "ENDPOINTRTF1", "InfoLine1Top", "InfoLine1Height", "InfoLine1Speed",
            "InfoLine1Trans", "ShowNewsbar1", "MsgBGCol1", "MsgBGColto1", "RSSsite1" }));
    EXPECT_EQ(iniKey("InfoLine1Trans"), "255");
    EXPECT_EQ(e.lblStatus->text(), "Done Saving...");
    // Saving also writes the line's gradient picture and refreshes the file list, which now holds
    // the one new message.
    EXPECT_TRUE(exists("skins/Gradient1.bmp"));
    EXPECT_EQ(e.File1->count(), 1);
}

TEST_F(NewsLineEditorTest, SaveAsNamesTheRichTextFileAndRefusesPaths)
{
    write("Info2/A.RTF", Rtf);
    write("Info2/A.txt", "-300\r\n");
    frmEditRTFNews& e = editLine(2);
    // Opening the editor loads the first message of the folder with its end point, without a click
    // in the list.
    EXPECT_EQ(e.Label9->text(), "A.RTF");
    EXPECT_EQ(e.lblEndPoint->text(), "-300");
    // The name may be typed with or without its extension. The copy takes the end point of the
    // message on screen, -300.
    for (const QString& answer : { QString("evening"), QString("evening.RTF") }) {
        QString typed = answer;
        ReplyRoutes::runInput("FN", typed);
    }
    EXPECT_TRUE(exists("Info2/EVENING.RTF"));
    EXPECT_EQ(read("Info2/EVENING.txt"), "-300\r\n");
    QString escape = "..\\Info1\\X";
    ReplyRoutes::runInput("FN", escape);
    EXPECT_FALSE(QDir(data("Info1")).entryList(QDir::Files).size());
    EXPECT_EQ(e.Label9->text(), "A.RTF");
}

TEST_F(NewsLineEditorTest, AHeadlineSavesItsEndPointAndKeysAndSaveAsMakesItRichText)
{
    // The text on screen is the last line of the file, and the formatting controls are hidden for
    // a headline.
    write("Info1/NEWS0001.rss", "\xEF\xBB\xBFheadline\r\nRain expected\r\n");
    frmEditRTFNews& e = editLine(1);
    EXPECT_EQ(e.RichTextBox1->toPlainText(), "Rain expected");
    EXPECT_TRUE(e.fraFormat->isHidden());
    // Unlike rich text, a headline may be saved with an end point of 0. Its own file must stay
    // byte for byte the same; only the end point and the keys are written.
    e.lblEndPoint->setText("0");
    e.Command1->click();
    EXPECT_EQ(read("Info1/NEWS0001.rss"), "\xEF\xBB\xBFheadline\r\nRain expected\r\n");
    EXPECT_EQ(read("Info1/NEWS0001.txt"), "0\r\n");
    EXPECT_EQ(iniKey("ENDPOINTRTF1"), "0");

    QString name = "kept";
    ReplyRoutes::runInput("FN", name); // an end point of 0: a rich-text message is refused
    EXPECT_EQ(MessageSink::shown().last(), "Please set the End Point");
    e.lblEndPoint->setText("-40");
    name = "kept";
    ReplyRoutes::runInput("FN", name);
    EXPECT_TRUE(exists("Info1/KEPT.RTF"));
    EXPECT_EQ(read("Info1/KEPT.txt"), "-40\r\n");
}

TEST_F(NewsLineEditorTest, DeleteRemovesTheMessageWithItsEndPointOnlyWhenOneIsSelected)
{
    write("Info3/MORNING.RTF", Rtf);
    write("Info3/MORNING.txt", "-5\r\n");
    frmEditRTFNews& e = editLine(3);
    e.File1->setCurrentItem(nullptr);
    // The handler is called directly because click() does nothing on a disabled button, and the
    // handler itself must cope with no selection.
    e.cmdDelete_Click();
    EXPECT_TRUE(exists("Info3/MORNING.RTF"));
    e.File1->setCurrentRow(0);
    e.cmdDelete->click();
    EXPECT_FALSE(exists("Info3/MORNING.RTF"));
    EXPECT_FALSE(exists("Info3/MORNING.txt"));
    EXPECT_EQ(e.File1->count(), 0);
}

TEST_F(NewsLineEditorTest, AnEditorReopenedForAnotherLineWritesOnlyThatLine)
{
    Settings.news.RSSSite1 = "https://one.example/feed";
    Settings.news.MsgbgCol1 = "255";
    Settings.news.ShowNewsbar1 = 2;
    Settings.news.RSSSite2 = "https://two.example/feed";
    Settings.news.MsgbgCol2 = "65280";
    write("Info2/B.RTF", Rtf);
    write("Info2/B.txt", "-10\r\n");
    editLine(1);
    frmEditRTFNews& e = editLine(2);
    EXPECT_EQ(e.currentLine(), 2);
    EXPECT_EQ(e.txtURL->text(), "https://two.example/feed");
    EXPECT_TRUE(e.optBackground[0]->isChecked());
    e.Command1->click();
    EXPECT_EQ(iniKey("RSSsite2"), "https://two.example/feed");
    EXPECT_EQ(iniKey("MsgBGCol2"), "65280");
    EXPECT_EQ(iniKey("ShowNewsbar2"), "0");
    EXPECT_EQ(iniKey("RSSsite1"), "<absent>");
    EXPECT_TRUE(exists("skins/Gradient2.bmp"));
    EXPECT_FALSE(exists("skins/Gradient1.bmp"));
    EXPECT_FALSE(exists("Info1/B.RTF"));

    e.txtHeight->setText("30000"); // a slip of the finger: the pictures stop at the output's height
    EXPECT_LE(e.savePicture.height(), 1080);
    frmEditRTFNews& empty = editLine(3); // line 2's message is not carried into line 3
    EXPECT_EQ(empty.Label9->text(), "File Name");
    EXPECT_FALSE(empty.Command1->isEnabled());
    EXPECT_FALSE(empty.cmdDelete->isEnabled());
}

TEST_F(NewsLineEditorTest, AFailedWriteIsReportedAndNeverShownAsDone)
{
    write("Info1/A.RTF", Rtf);
    write("Info1/A.txt", "-300\r\n");
    // A folder under the picture's name makes writing the file fail.
    QDir().mkpath(data("skins/Gradient1.bmp")); // the gradient cannot be written
    frmEditRTFNews& e = editLine(1);
    e.Command1->click();
    EXPECT_TRUE(MessageSink::shown().last().startsWith("Error when Saving the Message"));
    EXPECT_EQ(e.lblStatus->text(), "");
    // The failure ends the save before the settings, so no keys are written for a save that was
    // reported as failed.
    EXPECT_FALSE(exists("pelr.ini"));
}

TEST_F(NewsLineEditorTest, SingleLineMessagesShowTheirBoxUntilARichTextMessageLoads)
{
    write("Info4/A.UTF", "Namaste\r\n");
    write("Info4/A.INI", "[General]\r\nIsUTF=1\r\nUTFFontName=Arial\r\nUTFFontSize=30\r\nUTFFontBold=1\r\n");
    write("Info4/B.RTF", Rtf);
    frmEditRTFNews& e = editLine(4);
    // isVisible() is false for every child of a window that is not shown, so the checks below need
    // the window open.
    e.show();
    EXPECT_TRUE(e.chkUnicode->isChecked());
    EXPECT_TRUE(e.txtUNICODE->isVisible());
    EXPECT_EQ(e.txtUNICODE->text(), "Namaste");
    EXPECT_EQ(e.RichTextBox1->toPlainText(), "Namaste");
    // Row 1 is B.RTF. Setting the row from code sends no click, so the click handler is called by
    // hand.
    e.File1->setCurrentRow(1);
    e.File1_Click();
    EXPECT_FALSE(e.txtUNICODE->isVisible());
}

TEST_F(NewsLineEditorTest, BoldGoesOnUnlessTheWholeSelectionIsBold)
{
    write("Info1/A.RTF", Rtf); // "Morning news on the hour"
    frmEditRTFNews& e = editLine(1);
    // A cursor's format is that of the character before it: position 1 tests the "M" of "Morning"
    // and position 24 the last "r" of "hour".
    auto boldAt = [&](int position) {
        QTextCursor probe(e.RichTextBox1->document());
        probe.setPosition(position);
        return probe.charFormat().fontWeight() >= QFont::Bold;
    };
    e.RichTextBox1->setSelStart(20);
    e.RichTextBox1->setSelLength(4);
    e.Command5->click();
    EXPECT_TRUE(boldAt(24));
    EXPECT_FALSE(boldAt(1));
    e.RichTextBox1->setSelStart(0);
    e.RichTextBox1->setSelLength(24);
    e.Command5->click(); // only "hour" was bold: all of it becomes bold
    EXPECT_TRUE(boldAt(1));
    EXPECT_TRUE(boldAt(24));
    // The whole selection is bold by now, so the same button takes it off again.
    e.Command5->click();
    EXPECT_FALSE(boldAt(1));
    EXPECT_FALSE(boldAt(24));
}

TEST_F(NewsLineEditorTest, ThePreviewDrawsTheMessageAsTheOutputDoes)
{
    write("Info1/A.RTF", Rtf);
    Settings.news.RTFNEWSCOLOR1 = "1048592";
    frmEditRTFNews& e = editLine(1);
    EXPECT_TRUE(e.Check2->isChecked());
    e.cmdClearEndPoint->click();
    e.UpDown[2]->click();
    e.cmdSetEndPoint->click();
    EXPECT_EQ(e.lblEndPoint->text(), "-100");

    InfoLineRenderer output;
    output.LoadInfoLineFile(win("Info1/A.RTF"));
    QImage expected(e.previewPicture.size(), QImage::Format_RGB32);
    // The setting 1048592 is 0x100010, red 16, green 0 and blue 16, so the expected picture starts
    // from that background.
    expected.fill(QColor(16, 0, 16));
    output.draw(expected, 0);
    EXPECT_EQ(e.previewPicture.pixelColor(0, 0), QColor(16, 0, 16));
    // QImage compares size and content, so every pixel of the preview must match the output's.
    EXPECT_TRUE(e.previewPicture == expected);
}

// Insert Pic puts the picture at the caret; the saved message carries it, and
// the output draws it where the editor's preview shows it.
TEST_F(NewsLineEditorTest, APictureInsertedAtTheCaretIsSavedAndDrawnOnAir)
{
    // Pure red occurs neither in the yellow text nor in the background, so the red pixels can be
    // counted later on.
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(data("red.bmp")));
    Settings.news.RTFNEWSCOLOR1 = "1048592";
    frmEditRTFNews& e = editLine(1);
    makeNew("Pic");
    e.RichTextBox1->setTextRTF(QString::fromLatin1(Rtf));
    e.RichTextBox1->setSelStart(8); // after "Morning "
    e.CD3(win("red.bmp"));
    e.cmdClearEndPoint->click();
    e.UpDown[2]->click();
    e.cmdSetEndPoint->click();
    e.Command1->click();
    ASSERT_TRUE(exists("Info1/PIC.RTF"));

    InfoLineRenderer output;
    output.LoadInfoLineFile(win("Info1/PIC.RTF"));
    // A picture takes up one character in the text, and its place between the words shows that it
    // went in at the caret.
    EXPECT_EQ(output.box().toPlainText(),
        QString("Morning ") + QChar::ObjectReplacementCharacter + "news on the hour");
    QImage onAir(e.previewPicture.size(), QImage::Format_RGB32);
    onAir.fill(QColor(16, 0, 16));
    output.draw(onAir, 0);
    int redPixels = 0;
    for (int y = 0; y < onAir.height(); ++y)
        for (int x = 0; x < onAir.width(); ++x)
            redPixels += onAir.pixelColor(x, y) == QColor(Qt::red);
    // All 600 red pixels must be there: the picture is drawn at its own size and is not cut off.
    EXPECT_EQ(redPixels, 30 * 20);
    EXPECT_TRUE(e.previewPicture == onAir);
}

TEST(InfoLineBackgroundTest, GradientRowsStepFromTheFirstColourTowardsTheSecond)
{
    QImage picture(3, 4, QImage::Format_RGB32);
    InfoLineBackground::DrawGradient(picture, 0, 0xFFFFFF);
    // Each row moves on by the difference divided by the number of rows: 255 / 4 gives 0, 63.75,
    // 127.5 and 191.25, rounded. The second colour itself is therefore not reached.
    const int greys[] = { 0, 64, 128, 191 };
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(picture.pixelColor(2, y), QColor(greys[y], greys[y], greys[y])) << y;
    QImage empty(3, 0, QImage::Format_RGB32);
    InfoLineBackground::DrawGradient(empty, 0xFF, 0); // nothing to paint, and no fault
    // Red is the lowest byte of the number, so 0xFF800A splits into 0A, 80 and FF and the hex text
    // has them the other way round.
    const auto c = InfoLineBackground::SplitRGB(0xFF800A);
    EXPECT_EQ(InfoLineBackground::rgbtohex(c.red, c.green, c.blue), "#0A80FF");
    qint32 r = -1, g = -1, b = -1;
    EXPECT_EQ(InfoLineBackground::hextorgb("#0A80FF", r, g, b), "10,128,255");
    // An empty text gives an empty result and leaves the three numbers alone, so r still holds the
    // 10 from the call before.
    EXPECT_EQ(InfoLineBackground::hextorgb("", r, g, b), "");
    EXPECT_EQ(r, 10);
}

}
