/*
 * Reads RTF strings into a QTextDocument with fromRtf, writes documents back with toRtf and paints
 * one into an image. Two ways of comparing carry most of the work: runsOf flattens a document into
 * a list of formatted runs, and the round trips write a document, read it into a second one and
 * write that again, expecting the same string. Other tests give the reader unusual input, such as
 * a sign without digits, braces nested two million deep or a bound on the characters read.
 */
#include "render/RichText.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {
struct TextRun {
    QString text;
    QString font;
    double points;
    bool bold, italic, underline;
    QColor color, background;
    // Compares colours too, and an unset colour (an invalid QColor) is not equal to black.
    bool operator==(const TextRun&) const = default;
    // Lets gtest print a run readably when a comparison fails.
    friend std::ostream& operator<<(std::ostream& os, const TextRun& r)
    {
        return os << r.text.toStdString() << '|' << r.font.toStdString() << '|' << r.points << '|' << r.bold
                  << r.italic << r.underline << '|' << r.color.name().toStdString() << '|'
                  << r.background.name().toStdString();
    }
};

// Lists the fragments block by block, with a "<par>" entry closing each block. The entry takes an
// index of its own, and an empty paragraph still shows up in the list.
std::vector<TextRun> runsOf(const QTextDocument& doc)
{
    std::vector<TextRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The colours are read only where the property is set: a format without one returns a
            // default brush whose colour is black, which would hide the difference between unset
            // and black.
            runs.push_back({ it.fragment().text(), f.fontFamilies().toStringList().value(0),
                f.fontPointSize(), f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
                f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor() });
        }
        runs.push_back({ "<par>", {}, 0, false, false, false, {}, {} });
    }
    return runs;
}
}

TEST(RichText, ReadsWhatTheRichEditControlWrites)
{
    const QString rtf
        = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
          "{\\f1\\fnil\\fcharset0 Tahoma;}}\r\n{\\colortbl "
          ";\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
          "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 Caf\\'e9 \\cf1\\b bold"
          "\\cf0\\b0  \\i\\f1\\fs36 big\\i0\\par\r\n\\pard\\highlight2\\ul x\\ulnone\\highlight0 "
          "\\u8364?\\'80 \\{a\\}\\par\r\n}\r\n";
    QTextDocument doc;
    RichText::fromRtf(doc, rtf);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Café bold big\nx€€ {a}"));
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const auto runs = runsOf(doc);
    ASSERT_GE(runs.size(), 6u);
    // Sizes in \fs are half points, so \fs20 gives 10 and \fs36 gives 18. Run 2, not checked, is
    // the second blank after \b0, as the first one merely ends the control word; run 4 is "<par>".
    // Run 5 keeps Tahoma 18 because \pard resets the paragraph, not the characters.
    EXPECT_EQ(runs[0], (TextRun { QString::fromUtf8("Café "), "Arial", 10, false, false, false, {}, {} }));
    EXPECT_EQ(runs[1], (TextRun { "bold", "Arial", 10, true, false, false, QColor(255, 0, 0), {} }));
    EXPECT_EQ(runs[3], (TextRun { "big", "Tahoma", 18, false, true, false, {}, {} }));
    EXPECT_EQ(runs[5], (TextRun { "x", "Tahoma", 18, false, false, true, {}, QColor(0, 0, 255) }));
}

TEST(RichText, RoundTripKeepsTextFontsColoursAndStyles)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    f.setFontFamilies(QStringList { "Arial" });
    f.setFontPointSize(10);
    cursor.insertText("Plain ", f);
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(255, 128, 0));
    cursor.insertText("bold{orange}\\ ", f);
    QTextCharFormat g;
    g.setFontFamilies(QStringList { "Times New Roman" });
    // A half point is the finest step \fs can hold: 24.5 is written as 49 and comes back exactly.
    g.setFontPointSize(24.5);
    g.setFontItalic(true);
    g.setFontUnderline(true);
    g.setBackground(QColor(16, 0, 16));
    cursor.insertText(QString::fromUtf8("ünïcode “quotes” 字 "), g);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText("second\tline", f);
    // The first call ends the centred line and leaves an empty paragraph, the second opens the one
    // for the last text. The default format keeps the centring from carrying over.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText("after blank", g);

    const QString rtf = RichText::toRtf(doc);
    EXPECT_TRUE(
        rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "));
    // Colours are numbered from 1 in order of first use; the empty entry before the first
    // semicolon is number 0, the automatic colour.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green128\\blue0;\\red16\\green0\\blue16;}"))
        << rtf.toStdString();
    // Characters such as 字 must therefore have been written as escapes.
    for (QChar c : rtf)
        EXPECT_LT(c.unicode(), 128);

    QTextDocument back;
    RichText::fromRtf(back, rtf);
    EXPECT_EQ(back.toPlainText(),
        QString::fromUtf8("Plain bold{orange}\\ ünïcode “quotes” 字 \nsecond\tline\n\nafter blank"));
    EXPECT_EQ(runsOf(back), runsOf(doc));
    EXPECT_EQ(back.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(RichText::toRtf(back), rtf);
}

TEST(RichText, RendersIntoATwipsRectangle)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QString rtf = "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                        "\\f0\\fs48\\cf1 WWWW WWWW WWWW WWWW\\par}";
    // The rectangle is in twips, 15 to a pixel, so it covers x 50 to 149 and y 20 to 59. At that
    // scale 24-point type is 32 pixels high, and the sixteen letters cannot fit, so the test
    // depends on clipping.
    RichText::render(rtf, painter, QRect(50 * 15, 20 * 15, 100 * 15, 40 * 15));
    painter.end();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white) continue;
            EXPECT_TRUE(x >= 50 && x < 150 && y >= 20 && y < 60) << x << "," << y;
            // Blended edge pixels are paler and are not counted, though they too must lie inside
            // the rectangle.
            if (c.red() > 200 && c.green() < 80) ++red;
        }
    }
    EXPECT_GT(red, 50);
}

// Paragraphs written and read back: every text, alignment and format comes back
// whatever the text starts with after a change of alignment or format.
TEST(RichText, RoundTripsKeepTextAfterEveryControlWord)
{
    struct Paragraph {
        Qt::Alignment alignment;
        QString text;
        bool bold = false;
    };
    // Texts start with digits, signs, blanks or letters that could merge with the control word
    // before them: "2024 results" straight after \qr would read as \qr2024, and "d after par"
    // straight after \par as \pard. A leading blank could be swallowed as the end of the word.
    const std::vector<std::vector<Paragraph>> cases = {
        { { Qt::AlignHCenter, "Headline" }, { Qt::AlignLeft, "Body text here" } },
        { { Qt::AlignLeft, "left" }, { Qt::AlignRight, "2024 results" }, { Qt::AlignHCenter, "-5 degrees" } },
        { { Qt::AlignHCenter, "123" }, { Qt::AlignLeft, "-" }, { Qt::AlignJustify, "-12abc" } },
        { { Qt::AlignRight, "  two blanks first" }, { Qt::AlignLeft, " " }, { Qt::AlignHCenter, "" } },
        { { Qt::AlignHCenter, QString::fromUtf8("élan café") },
            { Qt::AlignLeft, QString::fromUtf8("€5 ±1 ßÿ") } },
        { { Qt::AlignHCenter, "Bold 1", true }, { Qt::AlignLeft, "9 plain" },
            { Qt::AlignLeft, "8 bold", true } },
        { { Qt::AlignLeft, "par" }, { Qt::AlignLeft, "d after par" }, { Qt::AlignRight, "qc" } },
    };
    for (const auto& paragraphs : cases) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            QTextBlockFormat block;
            block.setAlignment(paragraphs[i].alignment);
            QTextCharFormat chars;
            chars.setFontWeight(paragraphs[i].bold ? QFont::Bold : QFont::Normal);
            // A new document already has one block; inserting another here would leave an empty
            // paragraph in front.
            if (i == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            cursor.insertText(paragraphs[i].text, chars);
        }
        const QString rtf = RichText::toRtf(doc);
        QTextDocument back;
        RichText::fromRtf(back, rtf);
        // Stops the test on a mismatch, since the loop below steps through both lists together.
        ASSERT_EQ(back.blockCount(), doc.blockCount()) << rtf.toStdString();
        QTextBlock read = back.begin();
        for (const Paragraph& paragraph : paragraphs) {
            EXPECT_EQ(read.text().toStdString(), paragraph.text.toStdString()) << rtf.toStdString();
            EXPECT_EQ(read.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                paragraph.alignment & Qt::AlignHorizontal_Mask)
                << paragraph.text.toStdString();
            // An empty paragraph has no fragment whose weight could be read.
            if (!paragraph.text.isEmpty()) {
                EXPECT_EQ(read.begin().fragment().charFormat().fontWeight() >= QFont::Bold, paragraph.bold)
                    << paragraph.text.toStdString();
            }
            read = read.next();
        }
        EXPECT_EQ(RichText::toRtf(back).toStdString(), rtf.toStdString());
    }
}

// A minus belongs to the parameter only when a digit follows. In \qc-text it ends the word and
// stays as text; in \fs-5 it is taken with the 5, and the blank after it is dropped.
TEST(RichText, ParameterSignNeedsDigits)
{
    QTextDocument doc;
    RichText::fromRtf(doc, "{\\rtf1\\pard\\qc-text\\par\\pard\\qr\\fs-5 x\\par}");
    EXPECT_EQ(doc.toPlainText().toStdString(), "-text\nx");
}

TEST(RichText, DeepNestingIsLeftOutInOnePass)
{
    QTextDocument doc;
    // A reader calling itself for each brace would need two million stack frames here. The text
    // inside is dropped, but the braces must still be matched for "after" to be kept.
    const QString deep = QString(2'000'000, '{') + "lost" + QString(2'000'000, '}');
    RichText::fromRtf(doc, "{\\rtf1 before " + deep + "after\\par}");
    EXPECT_EQ(doc.toPlainText(), "before after");
    // Four levels are shallow enough to be kept. Reading into the same document replaces what it
    // held.
    RichText::fromRtf(doc, "{\\rtf1 {{{{\\b kept}}}} \\{\\par}");
    EXPECT_EQ(doc.toPlainText(), "kept {");
}

// Reading at most n characters keeps the first n of the text (a paragraph
// end counting as one) with their formats, and says whether any was left out.
TEST(RichText, ReadsNoMoreCharactersThanAsked)
{
    const QString rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b abc\\par de\\b0 fgh\\'e9\\u8364?ij\\par}";
    const struct {
        qsizetype most;
        const char* text;
        bool cut;
    } cases[] = {
        { 100, "abc\nde fgh\u00e9\u20acij", false },
        { 14, "abc\nde fgh\u00e9\u20acij", false },
        { 13, "abc\nde fgh\u00e9\u20acij", false }, // the closing \par adds no character
        { 12, "abc\nde fgh\u00e9\u20aci", true },
        { 4, "abc", true },
        { 0, "", true },
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        EXPECT_EQ(RichText::fromRtf(doc, rtf, { .characters = c.most }).cut != RichText::ReadOutcome::Cut::None, c.cut)
            << c.most;
        // The blank after \b0 only ends the control word, while the expected texts show one there,
        // so blanks are removed from both sides.
        EXPECT_EQ(doc.toPlainText().remove(u' '), QString::fromUtf8(c.text).remove(u' ')) << c.most;
    }
    QTextDocument doc;
    // Five characters reach just the d of the second paragraph, which must still be bold from the
    // \b before abc.
    RichText::fromRtf(doc, rtf, { .characters = 5 });
    EXPECT_TRUE(doc.begin().next().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
}
