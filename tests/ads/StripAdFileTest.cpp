/*
 * Checks the two layers of a strip ad's storage: the 120-character layout text built from the
 * builder's controls, and the file of 264-byte records that carries it.
 * MakeAStringOfScrollPositionVars turns controls into text and writes its corrections back into
 * them, and AdLayoutString::read turns the text into numbers and flags. StripAdFile puts that text
 * in the first record and the graphics in the records after it. The file tests run on temporary
 * drives, so a TempDrives object must exist before a path on C: is used.
 */
#include "ads/StripAdFile.h"

#include "ads/AdLayoutString.h"
#include "common/TempDrives.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The builder's values of the layout worked through column by column below.
AdLayoutString::Controls sample()
{
    AdLayoutString::Controls c;
    c.labelHeight = "75";
    c.lblScrollLevel = "450";
    c.txtScrollSpeed = "2";
    c.lblScLeft = "0";
    c.lblScWidth = "720";
    c.lblScrollBoxHeight = "100";
    c.lblTextBoxHeight = "50";
    c.Label6 = "0";
    c.Label5 = "10";
    c.lblAlphaG = "250";
    c.lblAlphaT = "250";
    c.cmbFont = "Arial";
    c.lblutfcolor = "16777215";
    c.fontSize = 20;
    c.fontBold = true;
    return c;
}

double doubleAt(const QByteArray& bytes, int offset)
{
    // Copies the bytes because offsets such as 122 are not aligned for a double. The bytes are
    // taken in host order, so the checks need a little-endian machine.
    double value;
    std::memcpy(&value, bytes.constData() + offset, 8);
    return value;
}

qint16 int16At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

}

TEST(AdLayoutString, ColumnByColumn)
{
    AdLayoutString::Controls c = sample();
    const QString text = AdLayoutString::MakeAStringOfScrollPositionVars(c, 576);
    // The font name starts at 73 and fills 36 columns, 5 for Arial and 31 blanks. Colour follows
    // at 109, size at 117 and the bold flag at 119, the last column.
    EXPECT_EQ(text,
        QString("075") + "-" + "0450" + "-" + "02" + "-" + "00000" + "-" + "00720" + "-" + "00100" + "-"
            + QString(24, ' ') + "0050" + "0000" + "0010" + "250" + "250" + "0" + "Arial" + QString(31, ' ')
            + "16777215" + "20" + "1");
    EXPECT_EQ(text.size(), 120);
}

TEST(AdLayoutString, WritersRulesChangeTheControlsToWhatIsStored)
{
    struct Case {
        const char* speed;
        const char* stored;
    };
    // The two ends differ: 15 is too fast and becomes the default 2, while -15 becomes -9, the
    // lowest number two columns can hold. Text without leading digits counts as 0 and also gets
    // the default.
    for (const Case& k : { Case { "5", "05" }, Case { "-3", "-3" }, Case { "0", "02" }, Case { "15", "02" },
             Case { "10", "10" }, Case { "abc", "02" }, Case { "-15", "-9" }, Case { "5abc", "05" } }) {
        // Each case needs fresh controls, because the call overwrites the speed with the value it
        // stored.
        AdLayoutString::Controls c = sample();
        c.txtScrollSpeed = k.speed;
        const QString text = AdLayoutString::MakeAStringOfScrollPositionVars(c, 576);
        EXPECT_EQ(text.mid(9, 2), k.stored) << k.speed;
        EXPECT_EQ(c.txtScrollSpeed, k.stored) << k.speed;
        EXPECT_EQ(text.size(), 120) << k.speed;
    }

    AdLayoutString::Controls c = sample();
    // With 1080 passed, a level of 1200 is stored as 500; in the sample, 450 with 576 stays as it
    // is.
    c.lblScrollLevel = "1200";
    c.lblAlphaG = c.lblAlphaT = "0";
    c.lblTextBoxHeight = "0";
    const QString text = AdLayoutString::MakeAStringOfScrollPositionVars(c, 1080);
    EXPECT_EQ(text.mid(4, 4), "0500");
    EXPECT_EQ(c.lblScrollLevel, "500");
    EXPECT_EQ(text.mid(66, 6), "250250");
    EXPECT_EQ(c.lblAlphaG, "250");
    EXPECT_EQ(text.mid(54, 4), "0050");
    EXPECT_EQ(c.lblTextBoxHeight, "50");
}

TEST(AdLayoutString, NoColumnOutgrowsItsWidth)
{
    AdLayoutString::Controls c = sample();
    // Too large a number becomes the largest its columns hold, so 1080 gives 999 in three columns.
    // Texts are cut, and so is the colour: 1234567890 keeps its first eight digits instead of
    // becoming 99999999.
    c.labelHeight = "1080";
    c.lblScLeft = "123456";
    c.lblJPGSCROLL = "a-very-long-strip-picture-name.jpg";
    c.cmbFont = "A Font Name Far Longer Than Thirty-Six Characters";
    c.lblutfcolor = "1234567890";
    c.fontSize = 144;
    const QString text = AdLayoutString::MakeAStringOfScrollPositionVars(c, 1080);
    ASSERT_EQ(text.size(), 120);
    const StripAdLayout l = AdLayoutString::read(text);
    EXPECT_EQ(l.GraphicHeight, 999);
    EXPECT_EQ(c.labelHeight, "999");
    EXPECT_EQ(l.StripLeft, 99999);
    EXPECT_EQ(l.JpgStripFile, "a-very-long-strip-pictur");
    EXPECT_EQ(l.UtfFontName, "A Font Name Far Longer Than Thirty-S");
    EXPECT_EQ(l.UtfColour, 12345678);
    EXPECT_EQ(l.UtfFontSize, 99);
    // The bold flag sits in the last column, so reading it correctly shows that none of the
    // overlong values pushed the later columns along.
    EXPECT_TRUE(l.UtfBold);

    // A strip name of exactly 24 characters fills its columns; none gives 24 blanks.
    c = sample();
    c.lblJPGSCROLL = "exactly-24-chars-strip.j";
    // The name takes columns 30 to 53 and the text box height starts at 54, with no separator
    // between them.
    EXPECT_EQ(
        AdLayoutString::MakeAStringOfScrollPositionVars(c, 576).mid(30, 24), "exactly-24-chars-strip.j");
}

TEST(AdLayoutString, ReaderTakesLeadingNumbersAndTrimsTexts)
{
    AdLayoutString::Controls c = sample();
    c.chkOverlap = true;
    c.lblScLeft = "140";
    // 12345 and 10000 fill all five of their columns, so a reader that dropped the first or last
    // digit would fail here.
    c.lblScWidth = "12345";
    c.lblScrollBoxHeight = "10000";
    c.lblJPGSCROLL = "strip.jpg";
    c.chkUnicode = true;
    const StripAdLayout l = AdLayoutString::read(AdLayoutString::MakeAStringOfScrollPositionVars(c, 576));
    StripAdLayout expected;
    expected.GraphicHeight = 75;
    expected.OverlapFlag = true;
    expected.StripTop = 450;
    expected.ScrollSpeed = 2;
    expected.StripLeft = 140;
    expected.StripWidth = 12345;
    expected.StripHeight = 10000;
    expected.JpgStripFile = "strip.jpg";
    expected.TextBoxHeight = 50;
    expected.TextTop = 10;
    expected.GraphicAlpha = expected.TextAlpha = 250;
    expected.UtfFlag = true;
    expected.UtfFontName = "Arial";
    expected.UtfColour = 16777215;
    expected.UtfFontSize = 20;
    expected.UtfBold = true;
    // Compares the whole structure, so a field not set above, such as the one for Label6, must
    // still have its default value.
    EXPECT_EQ(l, expected);

    // Blanks and texts read 0, digits before other characters count, a short text reads blanks.
    const StripAdLayout odd = AdLayoutString::read("   Y12x -");
    EXPECT_EQ(odd.GraphicHeight, 0);
    EXPECT_TRUE(odd.OverlapFlag);
    EXPECT_EQ(odd.StripTop, 12);
    EXPECT_EQ(odd.ScrollSpeed, 0);
    EXPECT_EQ(odd.UtfFontName, "");
}

TEST(StripAdFile, RecordsByteForByteAndTheNoGraphicRecord)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/ads");
    const QString path = "C:\\ads\\Sale.ad";
    AdLayoutString::Controls c = sample();
    // In order: top or box, layout or file name, end point or effect, graphic top or seconds, and
    // background colour.
    const AdRecord header { 10, AdLayoutString::MakeAStringOfScrollPositionVars(c, 576), -1234.0, 0,
        1048592 };
    StripAdFile::write(path, header, {});
    const QByteArray bytes = TempDrives::readFile(drives.drive('C') + "/ads/Sale.ad");
    // Two records of 264 bytes, although no graphics were passed: the writer adds a record named
    // None in their place.
    ASSERT_EQ(bytes.size(), 528);
    EXPECT_EQ(int16At(bytes, 0), 10);
    EXPECT_EQ(bytes.mid(2, 120), header.LayoutOrFile.toLatin1());
    // The offsets follow from the packed fields: 2 bytes, 120 of text up to 122, a double up to
    // 130, 2 bytes up to 132, a double up to 140, then zeros up to 264.
    EXPECT_EQ(doubleAt(bytes, 122), -1234.0);
    EXPECT_EQ(int16At(bytes, 130), 0);
    EXPECT_EQ(doubleAt(bytes, 132), 1048592.0);
    EXPECT_EQ(bytes.mid(140, 124), QByteArray(124, '\0'));
    EXPECT_EQ(int16At(bytes, 264), 1);
    EXPECT_EQ(bytes.mid(266, 120), "None" + QByteArray(116, ' '));
    EXPECT_EQ(doubleAt(bytes, 264 + 122), 1.0);
    EXPECT_EQ(int16At(bytes, 264 + 130), 1);
    // The None record repeats the background colour of the layout record.
    EXPECT_EQ(doubleAt(bytes, 264 + 132), 1048592.0);

    const QList<AdRecord> back = StripAdFile::read(path);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], header);
    AdRecord none = StripAdFile::noGraphicRecord(1048592);
    // Reading returns the text with its padding to 120 columns, while noGraphicRecord gives the
    // bare name, so it is padded before the comparison.
    none.LayoutOrFile = none.LayoutOrFile.leftJustified(120);
    EXPECT_EQ(back[1], none);
}

TEST(StripAdFile, SavingFewerGraphicsKeepsNoneOfTheOldOnes)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/ads");
    const QString path = "C:\\ads\\Three.ad";
    const AdRecord header { 0, "x", 0, 0, 255 };
    // The graphics are given without a colour; the writer fills in the header's 255, as the check
    // on the last record shows.
    StripAdFile::write(path, header, { { 0, "a.jpg", 12, 5 }, { 1, "b.swf", 0, 7 }, { 2, "c.gif", 3, 2 } });
    const QList<AdRecord> three = StripAdFile::read(path);
    ASSERT_EQ(three.size(), 4);
    EXPECT_EQ(three[2].TopOrBox, 1);
    EXPECT_EQ(three[2].LayoutOrFile.trimmed(), "b.swf");
    EXPECT_EQ(three[2].GraphicTopOrSeconds, 7);
    EXPECT_EQ(three[3].EndPointOrEffect, 3.0);
    EXPECT_EQ(three[3].BackColour, 255.0);
    // The second save is shorter, two records instead of four. If it wrote over the old file
    // without cutting it, b.swf and c.gif would still be read.
    StripAdFile::write(path, header, { { 0, "a.jpg", 0, 5 } });
    EXPECT_EQ(StripAdFile::read(path).size(), 2);
}

TEST(StripAdFile, RecordCountRoundsHalfToEvenAndAMissingFileIsNoneAndNotMade)
{
    struct Case {
        qint64 length;
        int count;
    };
    // Half a record is 132 bytes. 264 + 132 is 1.5 records and gives 2, 2.5 also gives 2, and 3.5
    // gives 4, so an exact half goes to the even count.
    for (const Case c : { Case { 0, 0 }, Case { 131, 0 }, Case { 133, 1 }, Case { 264 + 131, 1 },
             Case { 264 + 132, 2 }, Case { 2 * 264 + 132, 2 }, Case { 3 * 264 + 132, 4 } })
        EXPECT_EQ(StripAdFile::recordCount(c.length), c.count) << c.length;

    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/ads");
    EXPECT_TRUE(StripAdFile::read("C:\\ads\\Nothing.ad").isEmpty());
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/ads/Nothing.ad"));
}

TEST(StripAdFile, AFailedWriteIsReported)
{
    TempDrives drives;
    // The folder is missing on the temporary drive, so the file cannot be created; the caller must
    // get an exception instead of a save that seems to have worked.
    EXPECT_THROW(StripAdFile::write("C:\\no such folder\\Sale.ad", { 0, "x", 0, 0, 0 }, {}), RuntimeError);
}

// A band height or alpha below 0 is kept to its columns before the writer's
// defaults, so it is stored as the default and a save of what was opened
// stores the same text again.
TEST(AdLayoutString, SavingWhatWasOpenedStoresTheSameLayout)
{
    AdLayoutString::Controls c = sample();
    c.lblTextBoxHeight = "-20";
    c.lblAlphaG = "-5";
    c.lblAlphaT = "-1";
    const QString first = AdLayoutString::MakeAStringOfScrollPositionVars(c, 576);
    EXPECT_EQ(first.mid(54, 4), "0050");
    EXPECT_EQ(first.mid(66, 6), "250250");
    EXPECT_EQ(c.lblAlphaG, "250");
    EXPECT_EQ(c.lblTextBoxHeight, "50");

    // The builder opens the stored layout into its controls and saves again.
    const StripAdLayout l = AdLayoutString::read(first);
    // Reloads just the three controls under test; the rest of c still holds what the first save
    // left there.
    c.lblTextBoxHeight = QString::number(l.TextBoxHeight);
    c.lblAlphaG = QString::number(l.GraphicAlpha);
    c.lblAlphaT = QString::number(l.TextAlpha);
    EXPECT_EQ(AdLayoutString::MakeAStringOfScrollPositionVars(c, 576), first);
}

// A column whose number lies beyond the Double range reads as the largest
// (or smallest) number its digits hold, as every other overlong number.
TEST(AdLayoutString, NumbersBeyondTheDoubleRangeReadAsTheirColumnsLimit)
{
    AdLayoutString::Controls c = sample();
    QString text = AdLayoutString::MakeAStringOfScrollPositionVars(c, 576);
    // D marks an exponent, so 1D400 is 10 to the power 400, beyond the largest Double of about
    // 1.8E308. Each replacement is as long as the column it covers, which keeps the later columns
    // in place.
    text.replace(12, 5, "1D400"); // strip left
    text.replace(109, 8, "-1D40000"); // single-line colour
    text.replace(4, 4, "9D99"); // strip top: beyond its digits, within the Double range
    const StripAdLayout l = AdLayoutString::read(text);
    EXPECT_EQ(l.StripLeft, 99999);
    // The minus sign takes one of the eight columns, leaving seven digits for the lower limit.
    EXPECT_EQ(l.UtfColour, -9999999);
    EXPECT_EQ(l.StripTop, 9999);
    EXPECT_EQ(l.GraphicHeight, 75);
}

// Nothing past the records a strip ad can hold is read, however long the file.
TEST(StripAdFile, ReadsNoMoreThanTheLayoutAndThreeGraphics)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/ads");
    AdLayoutString::Controls c = sample();
    const AdRecord header { 10, AdLayoutString::MakeAStringOfScrollPositionVars(c, 576), -1234.0, 0, 255.0 };
    StripAdFile::write(
        "C:\\ads\\Long.ad", header, { { 0, "a.jpg", 0, 5 }, { 1, "b.jpg", 0, 5 }, { 2, "c.jpg", 0, 5 } });
    const QString local = drives.drive('C') + "/ads/Long.ad";
    QByteArray bytes = TempDrives::readFile(local);
    // Adds a thousand whole records of filler, so the file's length alone would call for 1004.
    bytes += QByteArray(1000 * 264, 'x');
    TempDrives::writeFile(local, bytes);
    const QList<AdRecord> records = StripAdFile::read("C:\\ads\\Long.ad");
    ASSERT_EQ(records.size(), StripAdFile::MostRecords);
    EXPECT_EQ(records[3].LayoutOrFile.trimmed(), "c.jpg");
    // The layout and three graphics take indexes 0 to 3. MostRecords leaves room for at least one
    // more, which here comes from the filler.
    EXPECT_EQ(records[4].LayoutOrFile.trimmed(), QString(120, 'x'));
}
