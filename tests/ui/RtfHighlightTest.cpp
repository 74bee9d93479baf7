/*
 * Checks how marked text in RTF becomes highlighting, first on bare strings and then through a
 * RichTextBox. The string tests turn marker pairs into highlight words and look up or append a
 * colour in the colour table, whose index those words carry. The box tests run the same job on a
 * selection and read the result back from the document's character formats.
 */
#include "ui/RtfHighlight.h"

#include "render/RichTextBox.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>

using namespace SharedHelpers;

namespace {
// Colours are packed as red + 256 * green + 65536 * blue, so Yellow is 65535 and Blue is 16711680.
constexpr qint32 Yellow = 255 + 256 * 255;
constexpr qint32 Blue = 255 * 65536;
const QString Head
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n";
// The \'9d escape opens a highlighted span and \'81 closes it.
const QString Body = "\\viewkind4\\uc1\\pard\\f0\\fs20 Good \\'9dnews\\'81 today\\par\r\n}\r\n";
}

TEST(RtfHighlight, MarkersBecomeHighlightWordsAndTableFollowsFonts)
{
    QString rtf = Head + Body;
    RewriteHighlightMarkers(rtf, Yellow);
    const QString expected = Head.chopped(2) + "{\\colortbl ;\\red255\\green255\\blue0;}\r\n"
        + "\\viewkind4\\uc1\\pard\\f0\\fs20 Good \\up1\\highlight1news\\highlight0\\up0  today\\par\r\n}\r\n";
    EXPECT_EQ(rtf.toStdString(), expected.toStdString());
}

TEST(RtfHighlight, ColorIndexFindsOrAppends)
{
    QString rtf = Head + Body;
    // Slot 0 is the empty entry before the first semicolon, so the first real colour gets index 1.
    // Asking again must find it and leave the text unchanged.
    EXPECT_EQ(RtfColorIndex(rtf, Yellow), 1);
    const QString once = rtf;
    EXPECT_EQ(RtfColorIndex(rtf, Yellow), 1);
    EXPECT_EQ(rtf, once);
    EXPECT_EQ(RtfColorIndex(rtf, Blue), 2);
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green255\\blue0;\\red0\\green0\\blue255;}"));

    QString three = "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red1\\green0\\blue0;\\red2\\green0\\blue0;"
                    "\\red3\\green0\\blue0;}x}";
    EXPECT_EQ(RtfColorIndex(three, Yellow), 4);
    EXPECT_TRUE(three.contains("\\red3\\green0\\blue0;\\red255\\green255\\blue0;}x}"));
    // The value 2 is a colour here, not an index: red 2, green 0, blue 0, which happens to be the
    // second entry.
    EXPECT_EQ(RtfColorIndex(three, 2), 2);
}

TEST(RtfHighlight, OddTablesDoNotFail)
{
    QString empty = "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;}x}";
    EXPECT_EQ(RtfColorIndex(empty, Yellow), 1);
    EXPECT_TRUE(empty.contains("{\\colortbl ;\\red255\\green255\\blue0;}x}"));
    // Without a font table to follow, the colour table goes right after \rtf1.
    QString noFonts = "{\\rtf1\\ansi x}";
    EXPECT_EQ(RtfColorIndex(noFonts, Yellow), 1);
    EXPECT_EQ(noFonts, "{\\rtf1{\\colortbl ;\\red255\\green255\\blue0;}\\ansi x}");
    // Text that is not RTF gives index 0 and stays as it was.
    QString notRtf = "plain";
    EXPECT_EQ(RtfColorIndex(notRtf, Yellow), 0);
    EXPECT_EQ(notRtf, "plain");
}

TEST(RtfHighlight, DigitOrBlankAfterTheMarkerKeepsItsMeaning)
{
    QString rtf = Head + "\\pard 1 \\'9d2024\\'81 and \\'9d now\\'81\\par}";
    RewriteHighlightMarkers(rtf, Yellow);
    // A digit right after \highlight1 would be read as part of its number (highlight12024), so a
    // delimiting blank is added. Before text that starts with a blank the delimiter is needed too,
    // or the reader would swallow that blank.
    EXPECT_TRUE(rtf.contains("\\up1\\highlight1 2024\\highlight0\\up0  and \\up1\\highlight1  now"));
}

TEST(RtfHighlight, BoxSelectionIsHighlighted)
{
    RichTextBox box;
    box.setPlainText("Good news today");
    box.setSelStart(5);
    box.setSelLength(4);
    HighlightRtfSelection(box, Yellow);

    EXPECT_EQ(box.toPlainText(), "Good news today");
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 0);
    const QString rtf = box.TextRTF();
    EXPECT_TRUE(rtf.contains(";}}\r\n{\\colortbl ;\\red255\\green255\\blue0;}")) << rtf.toStdString();
    QTextCursor cursor(box.document());
    // A cursor without a selection reports the format of the character before it, so position 6
    // reads the "n" of "news" and position 11 the "t" of "today".
    cursor.setPosition(6);
    EXPECT_EQ(cursor.charFormat().background().color(), QColor(255, 255, 0));
    cursor.setPosition(11);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush));

    // Nothing selected: an empty span at the caret, and the caret stays.
    box.setSelStart(2);
    HighlightRtfSelection(box, Blue);
    EXPECT_EQ(box.toPlainText(), "Good news today");
    EXPECT_EQ(box.SelStart(), 2);
}

TEST(RtfHighlight, PictureInsideTheSelectionStays)
{
    RichTextBox box;
    box.setPlainText("Good news");
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    box.document()->addResource(QTextDocument::ImageResource, QUrl("logo"), logo);
    QTextCursor cursor(box.document());
    cursor.setPosition(5);
    QTextImageFormat image;
    image.setName("logo");
    cursor.insertImage(image);
    // The picture counts as one character at 5, so the selection 4 to 8 takes in the blank, the
    // picture and "ne".
    box.setSelStart(4);
    box.setSelLength(4);
    HighlightRtfSelection(box, Yellow);

    EXPECT_EQ(box.toPlainText(), QString("Good ") + QChar::ObjectReplacementCharacter + "news");
    EXPECT_TRUE(box.TextRTF().contains("\\pict")) << box.TextRTF().toStdString();
    cursor.setPosition(7);
    EXPECT_EQ(cursor.charFormat().background().color(), QColor(255, 255, 0));
}
