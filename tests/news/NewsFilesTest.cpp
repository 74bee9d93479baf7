/*
 * These tests hold the readers and writers of news message files, their companion files, the
 * caption and breaking-news texts and the line settings to exact bytes and values. A test seeds
 * files with write(), passes the Windows path from win() to the code, and checks the result or the
 * bytes that read() brings back. Savers are checked twice where it matters, once in pelr.ini and
 * once in the Settings fields they also fill. Numbers that are missing, unreadable or too large
 * are expected to end as a value within the field's range, not as a failure.
 */
#include "NewsFixture.h"
#include "news/InfoLineMessage.h"
#include "news/InfoLineSettings.h"
#include "news/NewsOverlaySettings.h"
#include "news/NewsTextFiles.h"
#include "platform/ProfileFile.h"
#include "platform/VbValue.h"

#include <limits>

using namespace InfoLineMessage;

using NewsFilesTest = NewsFixture;

TEST_F(NewsFilesTest, KindsByTheLastThreeLettersInAnyCase)
{
    // "rtf" has no dot and still counts as rich text, because the last three letters alone decide.
    // An empty name must give None.
    const std::pair<const char*, Kind> cases[] = { { "A.RTF", Kind::RichText }, { "a.rtf", Kind::RichText },
        { "B.UTF", Kind::SingleLine }, { "b.Utf", Kind::SingleLine }, { "NEWS0001.rss", Kind::Headline },
        { "x.bmp", Kind::None }, { "x.html", Kind::None }, { "rtf", Kind::RichText }, { "", Kind::None } };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(kindOf(name), kind) << name;
}

TEST_F(NewsFilesTest, CompanionNames)
{
    EXPECT_EQ(endPointPath("C:\\D\\MORNING.RTF"), "C:\\D\\MORNING.txt");
    EXPECT_EQ(endPointPath("C:\\D\\NEWS0003.rss"), "C:\\D\\NEWS0003.txt");
    EXPECT_EQ(fontFilePath("C:\\D\\NOON.UTF"), "C:\\D\\NOON.INI");
    // The replacement is exact in case and made everywhere in the path.
    EXPECT_EQ(fontFilePath("C:\\D\\noon.utf"), "C:\\D\\noon.utf");
    EXPECT_EQ(fontFilePath("C:\\A.UTF\\B.UTF"), "C:\\A.INI\\B.INI");
}

TEST_F(NewsFilesTest, EndPointsPresentMissingAndLong)
{
    write("Info1/A.txt", "-1230\r\n");
    write("Info1/B.txt", "-40000\r\n");
    // A first line that is no number reads as 0, the same as the missing file of D.RTF below.
    write("Info1/C.txt", "rubbish\r\n");
    EXPECT_EQ(readEndPoint(win("Info1/A.RTF")), -1230);
    EXPECT_EQ(readEndPoint(win("Info1/B.rss")), -40000); // beyond 16 bits, kept
    EXPECT_EQ(readEndPoint(win("Info1/C.UTF")), 0);
    EXPECT_EQ(readEndPoint(win("Info1/D.RTF")), 0);
    write("Info1/E.TXT", "-70\r\n");
    // A line's refresh reads its folder's end points at once, names matched without regard to case.
    EXPECT_EQ(readEndPoints(folderOf(1), { "A.RTF", "B.rss", "C.UTF", "D.RTF", "e.utf" }),
        QList<qint32>({ -1230, -40000, 0, 0, -70 }));
    // The text form drops the line end, and a missing file gives "0", not an empty text.
    EXPECT_EQ(readEndPointText(win("Info1/A.RTF")), "-1230");
    EXPECT_EQ(readEndPointText(win("Info1/D.RTF")), "0");
    // The writer takes the message's own path, finds the .txt name itself and adds the line end.
    writeEndPoint(win("Info1/F.RTF"), "-560");
    EXPECT_EQ(read("Info1/F.txt"), "-560\r\n");
}

TEST_F(NewsFilesTest, FontKeysPresentAndMissing)
{
    // The starting values differ from those in the file, so each check tells a key that was read
    // from a field left alone.
    SingleLineFont font { "Verdana", 255, 30, true };
    write("Info2/NOON.INI",
        "[General]\r\nUTFFontName=Tahoma\r\nUTFFontSize=8.25\r\nUTFFontBold=0\r\nUTFFontColor=\r\n");
    readFont(win("Info2/NOON.UTF"), font);
    EXPECT_EQ(font.name, "Tahoma");
    // The size is a whole number, so 8.25 comes back as 8.
    EXPECT_EQ(font.size, 8);
    EXPECT_FALSE(font.bold);
    EXPECT_EQ(font.colour, 255); // an empty key leaves the colour as it was

    // A lower-case .utf looks for its keys in the message itself and finds none.
    write("Info2/late.utf", "Late news\r\n");
    SingleLineFont kept { "Verdana", 65280, 20, true };
    readFont(win("Info2/late.utf"), kept);
    EXPECT_EQ(kept.name, "Verdana");
    EXPECT_EQ(kept.size, 20);
    EXPECT_TRUE(kept.bold);
}

TEST_F(NewsFilesTest, SingleLineWrittenAndReadBack)
{
    writeSingleLine(win("Info1/MORNING.UTF"), "Caf\u00e9 opens", { "Arial", 16711680, 20, true });
    // The accented letter is the single byte E9, so the file is in a one-byte code page; UTF-8
    // would have written C3 A9.
    EXPECT_EQ(read("Info1/MORNING.UTF"), "Caf\xe9 opens\r\n");
    EXPECT_EQ(read("Info1/MORNING.INI"),
        "[General]\r\nIsUTF=1\r\nUTFFontName=Arial\r\nUTFFontColor=16711680\r\nUTFFontSize=20\r\nUTFFontBold="
        "1\r\n");
    QString text = "before";
    SingleLineFont font;
    ASSERT_TRUE(readSingleLine(win("Info1/MORNING.UTF"), text));
    readFont(win("Info1/MORNING.UTF"), font);
    EXPECT_EQ(text, "Caf\u00e9 opens");
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.size, 20);
    // A failed read returns false and must leave the caller's text as it was, so a line can go on
    // showing what it had.
    EXPECT_FALSE(readSingleLine(win("Info1/GONE.UTF"), text));
    EXPECT_EQ(text, "Caf\u00e9 opens");
}

TEST_F(NewsFilesTest, HeadlineSkipsItsMarkAndTakesTheLastLine)
{
    // The first three bytes are the UTF-8 byte order mark, which must not turn up in the text.
    write("Info3/NEWS0003.rss", "\xEF\xBB\xBFRain expected\n");
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the F of "First" and the c of "cond" would become part of the escapes before them.
    write("Info3/NEWS0004.rss",
        "\xEF\xBB\xBF"
        "First\nS\xC3\xA9"
        "cond\n");
    write("Info3/NEWS0005.rss", "");
    QString text = "old";
    ASSERT_TRUE(readHeadline(win("Info3/NEWS0003.rss"), text));
    EXPECT_EQ(text, "Rain expected");
    ASSERT_TRUE(readHeadline(win("Info3/NEWS0004.rss"), text));
    EXPECT_EQ(text, "S\u00e9cond");
    // An empty file counts as a failed read, so the headline read before it stays in the text.
    EXPECT_FALSE(readHeadline(win("Info3/NEWS0005.rss"), text));
    EXPECT_EQ(text, "S\u00e9cond");
}

TEST_F(NewsFilesTest, PlayOrderIgnoresCaseAndPattern)
{
    // The names are created out of order and in mixed case. A.txt fits neither pattern, which
    // keeps end-point files out of both lists; the output takes pictures but no web pages, and the
    // editor the reverse.
    for (const char* name : { "b.rtf", "A.RTF", "NEWS0000.rss", "c.UTF", "A.txt", "pic.bmp", "page.html" })
        write(QString("Info4/") + name, "x");
    EXPECT_EQ(namesIn(folderOf(4), OutputPattern),
        QStringList({ "A.RTF", "b.rtf", "c.UTF", "NEWS0000.rss", "pic.bmp" }));
    EXPECT_EQ(namesIn(folderOf(4), EditorPattern),
        QStringList({ "A.RTF", "b.rtf", "c.UTF", "NEWS0000.rss", "page.html" }));
    // A folder that does not exist gives an empty list, as an empty folder would.
    EXPECT_TRUE(namesIn("C:\\Pellior3\\Nowhere", OutputPattern).isEmpty());
}

TEST_F(NewsFilesTest, DeletingTakesTheEndPointAndLeavesTheFontFile)
{
    write("Info1/MORNING.UTF", "x\r\n");
    write("Info1/MORNING.txt", "-100\r\n");
    write("Info1/MORNING.INI", "[General]\r\n");
    deleteMessage(win("Info1/MORNING.UTF"));
    EXPECT_FALSE(exists("Info1/MORNING.UTF"));
    EXPECT_FALSE(exists("Info1/MORNING.txt"));
    // The font file outlives its message, so a new message of the same name would find the old
    // font keys.
    EXPECT_TRUE(exists("Info1/MORNING.INI"));
    deleteMessage(win("Info1/MORNING.UTF")); // nothing left to delete
}

TEST_F(NewsFilesTest, LineSettingsInOrderWithTheClamp)
{
    struct Case {
        const char* typed;
        const char* saved;
        quint8 field;
    };
    // Empty and too large values both end as 255, while 128 is in range and kept. The corrected
    // text is also written back into the edit, which is why edit.trans is compared after the save.
    for (const Case& c :
        { Case { "", "255", 255 }, Case { "300", "255", 255 }, Case { "128", "128", 128 } }) {
        InfoLineEdit edit { "1048592", "-1200", "400", "40", "-3", c.typed, 1, "255", "0", "http://feed" };
        writeInfoLineSettings(2, edit);
        EXPECT_EQ(edit.trans, c.saved);
        EXPECT_EQ(Settings.news.InfoLine2Trans, c.field);
    }
    // The file has been saved three times by now and still holds each key once, with the last
    // case's 128: a save replaces a key's value in its place. The comparison also fixes the order
    // of the keys.
    EXPECT_EQ(read("pelr.ini"),
        "[General]\r\nRTFNEWSCOLOR2=1048592\r\nENDPOINTRTF2=-1200\r\nInfoLine2Top=400\r\nInfoLine2Height="
        "40\r\n"
        "InfoLine2Speed=-3\r\nInfoLine2Trans=128\r\nShowNewsbar2=1\r\nMsgBGCol2=255\r\nMsgBGColto2=0\r\n"
        "RSSsite2=http://feed\r\n");
    EXPECT_EQ(Settings.news.InfoLine2Speed, -3);
    EXPECT_EQ(Settings.news.ENDPOINTRTF2, "-1200");
    EXPECT_EQ(Settings.news.ShowNewsbar2, 1);
    EXPECT_EQ(Settings.news.InfoLine1Top, 0); // only line 2 changes
}

TEST_F(NewsFilesTest, BreakingNewsShownLinesAndDefault)
{
    NewsTextFiles::createBreakingNewsIfMissing();
    EXPECT_EQ(read("BreakingNews.txt"), "Get the best from Corvane Softwares Now!\r\n");
    // A leading asterisk hides a line, but an empty line is kept and shown.
    EXPECT_EQ(NewsTextFiles::shownBreakingNewsLines({ "First", "*hidden", "", "Second" }),
        QStringList({ "First", "", "Second" }));
}

TEST_F(NewsFilesTest, CaptionFieldsAsSequentialInput)
{
    // Spaces around an unquoted field are trimmed, a comma inside quotes belongs to the field, and
    // a doubled quote stands for one. The empty lines at the end add no fields.
    EXPECT_EQ(NewsTextFiles::sequentialFields(
                  { "1, Ann Lee ,Mayor", "2,\"Smith, John\",\"Chief \"\"Ops\"\"\"", "", "" }),
        QStringList({ "1", "Ann Lee", "Mayor", "2", "Smith, John", "Chief \"Ops\"" }));
    // A short row runs on into the next line's fields.
    EXPECT_EQ(NewsTextFiles::sequentialFields({ "1,Ann", "2,Bob,Host" }),
        QStringList({ "1", "Ann", "2", "Bob", "Host" }));
    // A row that stops after the name gives an empty designation.
    const NewsTextFiles::Caption row = NewsTextFiles::parseCaptionLine("7,\"Doe, Jane\"");
    EXPECT_EQ(row.name, "Doe, Jane");
    EXPECT_EQ(row.designation, "");
}

TEST_F(NewsFilesTest, CaptionsSaveQuotesAndKeepsLaterRows)
{
    // Twelve rows are on file but ten are saved below, so rows 10 and 11 show whether a save keeps
    // what lies beyond the rows it was given.
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QString("%1,Name%1,Role%1").arg(i);
    NewsTextFiles::writeWhole(NewsTextFiles::captionsPath(), lines.join("\r\n"));
    QList<NewsTextFiles::Caption> rows(10, { "", "", "" });
    rows[0] = { "1", "Smith, John", "He said \"hi\"" };
    NewsTextFiles::saveCaptions(rows);
    // Splitting at the line feed leaves the carriage return on each row, hence the \r in the
    // expected texts and the chopped(1) before the row is parsed again.
    const QList<QByteArray> saved = read("captions.txt").split('\n');
    EXPECT_EQ(saved[0], "1,\"Smith, John\",\"He said \"\"hi\"\"\"\r");
    // A blank row is written as two commas rather than dropped, so the rows after it keep their
    // positions.
    EXPECT_EQ(saved[1], ",,\r");
    EXPECT_EQ(saved[10], "10,Name10,Role10\r");
    EXPECT_EQ(saved[11], "11,Name11,Role11\r");
    EXPECT_EQ(NewsTextFiles::parseCaptionLine(QString::fromLatin1(saved[0].chopped(1))).designation,
        "He said \"hi\"");
}

TEST_F(NewsFilesTest, WholeTextEndsWithALineEnd)
{
    // The index counts from 0, so 1 names news2.txt. The text already ends with a line end and
    // still gets one more.
    NewsTextFiles::writeWhole(NewsTextFiles::newsLinePath(1), "A\r\nB\r\n");
    EXPECT_EQ(read("news2.txt"), "A\r\nB\r\n\r\n");
}

// One reader serves the editor and the output: a first line of any length
// reads the same value in both, and a number beyond the Double range reads
// as the end point's own limit (0 at most) instead of failing the line.
TEST_F(NewsFilesTest, EndPointsReadAlikeInTheEditorAndOnAirWhateverTheirLength)
{
    // LONG has its number behind 5000 spaces, HUGE and PAST overflow through a D exponent, and
    // WIDE through 5000 digits. Negative overflow stops at INT32_MIN, positive overflow at 0. A
    // null text means that the text form is not compared.
    const struct {
        const char* name;
        QByteArray line;
        qint32 end;
        const char* text;
    } cases[] = {
        { "LONG", QByteArray(5000, ' ') + "-1500", -1500, "-1500" },
        { "HUGE", "-1D400", INT32_MIN, "-1D400" },
        { "PAST", "1D400", 0, "1D400" },
        { "WIDE", "-" + QByteArray(5000, '1'), INT32_MIN, nullptr },
    };
    QStringList names;
    QList<qint32> ends;
    for (const auto& c : cases) {
        write(QString("Info1/%1.txt").arg(c.name), c.line + "\r\nsecond line\r\n");
        const QString message = win(QString("Info1/%1.RTF").arg(c.name));
        EXPECT_EQ(readEndPoint(message), c.end) << c.name;
        // The editor's way, reading the text and then converting it within the limits, must reach
        // the same number as readEndPoint.
        EXPECT_EQ(int(Vb::wholeWithin(readEndPointText(message), INT32_MIN, 0)), c.end) << c.name;
        if (c.text) {
            EXPECT_EQ(readEndPointText(message), c.text);
        }
        names << QString(c.name) + ".RTF";
        ends << c.end;
    }
    // The reader for a whole folder must agree with the single reads collected above.
    EXPECT_EQ(readEndPoints(folderOf(1), names), ends);
}

// A font file's colour beyond the Double range reads as the colour's limit.
TEST_F(NewsFilesTest, AFontColourBeyondTheDoubleRangeIsKeptWithinItsField)
{
    write("Info2/NOON.INI", "[General]\r\nUTFFontName=Tahoma\r\nUTFFontColor=1D400\r\nUTFFontSize=12\r\n");
    SingleLineFont font { "Verdana", 255, 30, true };
    readFont(win("Info2/NOON.UTF"), font);
    EXPECT_EQ(font.name, "Tahoma");
    EXPECT_EQ(font.colour, INT32_MAX);
    // The size key stands after the overflowing colour and must still be read.
    EXPECT_EQ(font.size, 12);
}

// Typed numbers beyond the Double range are kept within their fields, as
// any number too large for them, when the settings are saved.
TEST_F(NewsFilesTest, SettingsTypedBeyondTheDoubleRangeAreKeptWithinTheirFields)
{
    // Top, height, speed and transparency overflow, in both directions and with both exponent
    // letters.
    InfoLineEdit edit { "1048592", "-1200", "1D400", "-1D400", "1e999", "1D400", 1, "255", "0", "" };
    writeInfoLineSettings(1, edit);
    // The limits come from the type of each field, so the check stays right if a field is made
    // wider or narrower.
    EXPECT_EQ(Settings.news.InfoLine1Top, std::numeric_limits<decltype(Settings.news.InfoLine1Top)>::max());
    EXPECT_EQ(
        Settings.news.InfoLine1Height, std::numeric_limits<decltype(Settings.news.InfoLine1Height)>::min());
    EXPECT_EQ(
        Settings.news.InfoLine1Speed, std::numeric_limits<decltype(Settings.news.InfoLine1Speed)>::max());
    EXPECT_EQ(edit.trans, "255");
    EXPECT_EQ(Settings.news.InfoLine1Trans, 255);

    NewsOverlayEdit overlay;
    overlay.bnSize = "1D400";
    // Both times are compared as numbers: the overflowing in time counts as later than 5, and the
    // save still succeeds with the value cut to its field.
    overlay.textIn = "1D400";
    overlay.textOut = "5";
    EXPECT_TRUE(NewsOverlaySettings::inTimeAfterOutTime(overlay));
    EXPECT_TRUE(NewsOverlaySettings::save(overlay));
    EXPECT_EQ(Settings.news.BNSize, std::numeric_limits<decltype(Settings.news.BNSize)>::max());
    EXPECT_EQ(Settings.news.BNTextIn, std::numeric_limits<decltype(Settings.news.BNTextIn)>::max());
}
