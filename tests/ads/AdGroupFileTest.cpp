/*
 * Pins down the group file format and the conversions around it. Entries are written into fixed
 * slots of 1072 bytes and read back, while fromGrid() and toGrid() translate between entries and
 * the text cells of the grid. Dates stay text in the file and are parsed when a due day is asked
 * for, which is why the date parser is tested here too. The fixture maps drive C to a temporary
 * folder, so tests can look at the raw bytes or damage them behind the reader's back.
 */
#include "ads/AdGroupFile.h"

#include "ads/AdDates.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"

#include <QDir>
#include <QLocale>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class AdGroupFileTest : public testing::Test {
protected:
    // The scripts folder has to exist before a test writes the group into it.
    AdGroupFileTest() { QDir().mkpath(drives.drive('C') + "/scripts"); }
    // Reads the file through its real location, without AdGroupFile, so the layout is not checked
    // by the code that produced it.
    QByteArray bytes() const { return TempDrives::readFile(drives.drive('C') + "/scripts/Day.sc"); }
    static QString path() { return "C:\\scripts\\Day.sc"; }

    TempDrives drives;
};

// Leaves serial, play time, advertiser, amounts and remark at their defaults; tests set these
// where they matter.
AdGroupEntry entry(
    const QString& adFile, const QString& from = "01-Jan-2021", const QString& to = "31-Dec-2024")
{
    AdGroupEntry e;
    e.AdFile = adFile;
    e.FromDate = from;
    e.ToDate = to;
    e.FromTime = "0001";
    return e;
}

}

TEST_F(AdGroupFileTest, SlotsByteForByte)
{
    AdGroupEntry e = entry("Sale.ad");
    e.Sno = 1;
    e.PlayTime = "10:15:00";
    e.Advertiser = "Corner Shop";
    e.Billed = 1501;
    e.Received = -20;
    e.Remark = "paid";
    AdGroupFile::write(path(), { e, entry("Two.ad") });
    const QByteArray b = bytes();
    // Two entries take three slots: the first is zero-filled, and entry n starts at n * 1072.
    ASSERT_EQ(b.size(), 3 * 1072);
    EXPECT_EQ(b.left(1072), QByteArray(1072, '\0'));
    const QByteArray slot = b.mid(1072, 1072);
    EXPECT_EQ(qFromLittleEndian<qint16>(slot.constData()), 1);
    // Texts are padded with spaces to their column width, here 7 characters and 113 spaces for
    // 120.
    EXPECT_EQ(slot.mid(2, 120), "Sale.ad" + QByteArray(113, ' '));
    EXPECT_EQ(slot.mid(122, 50), "01-Jan-2021" + QByteArray(39, ' '));
    EXPECT_EQ(slot.mid(172, 50), "31-Dec-2024" + QByteArray(39, ' '));
    EXPECT_EQ(slot.mid(222, 50), "0001" + QByteArray(46, ' '));
    EXPECT_EQ(slot.mid(272, 50), "10:15:00" + QByteArray(42, ' '));
    EXPECT_EQ(slot.mid(322, 90), "Corner Shop" + QByteArray(79, ' '));
    // The texts end at 322 + 90 = 412, where the two little-endian 32-bit amounts follow. The
    // remark then runs from 420 to 540, and 532 zero bytes fill the slot up to 1072.
    EXPECT_EQ(qFromLittleEndian<qint32>(slot.constData() + 412), 1501);
    EXPECT_EQ(qFromLittleEndian<qint32>(slot.constData() + 416), -20);
    EXPECT_EQ(slot.mid(420, 120), "paid" + QByteArray(116, ' '));
    EXPECT_EQ(slot.mid(540), QByteArray(532, '\0'));
    EXPECT_EQ(AdGroupFile::read(path()), QList<AdGroupEntry>({ e, entry("Two.ad") }));
}

TEST_F(AdGroupFileTest, EntriesByLengthAndAnEmptyGroupIsAnEmptyFile)
{
    struct Case {
        qint64 length;
        int count;
    };
    // The count is the length divided by 1072, rounded to the nearest whole number with halves
    // going to the even one: 537 bytes give 1, but 2.5 slots give 2 and 3.5 give 4.
    for (const Case c : { Case { 0, 0 }, Case { 535, 0 }, Case { 537, 1 }, Case { 1072, 1 },
             Case { 1072 + 540, 2 }, Case { 2 * 1072 + 536, 2 }, Case { 3 * 1072 + 536, 4 } })
        EXPECT_EQ(AdGroupFile::slotCount(c.length), c.count) << c.length;

    AdGroupFile::write(path(), {});
    EXPECT_EQ(bytes().size(), 0);
    EXPECT_TRUE(AdGroupFile::read(path()).isEmpty());
    // A file holding just the blank leading slot counts as one slot but has no entries.
    TempDrives::writeFile(drives.drive('C') + "/scripts/Day.sc", QByteArray(1072, '\0'));
    EXPECT_TRUE(AdGroupFile::read(path()).isEmpty());
    AdGroupFile::write(path(), { entry("One.ad") });
    // Cuts the entry's slot to 540 bytes, exactly where the remark ends. The fields are complete
    // and the length still rounds up to two slots, so the entry is read.
    TempDrives::writeFile(drives.drive('C') + "/scripts/Day.sc", bytes().left(1072 + 540));
    EXPECT_EQ(AdGroupFile::read(path()), QList<AdGroupEntry>({ entry("One.ad") }));
    EXPECT_TRUE(AdGroupFile::read("C:\\scripts\\Missing.sc").isEmpty());
    // Reading a missing file must not create it as a side effect.
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/scripts/Missing.sc"));
}

TEST_F(AdGroupFileTest, GridRowsToEntriesAndBack)
{
    struct Amount {
        const char* typed;
        qint32 stored;
    };
    // Amounts take the number a text starts with, or 0 if there is none. Halves round to the even
    // neighbour, so 2.5 becomes 2 and 3.5 becomes 4, and values too large stop at the 32-bit
    // maximum.
    for (const Amount a : { Amount { "1500.75", 1501 }, Amount { "abc", 0 }, Amount { "12abc", 12 },
             Amount { "2.5", 2 }, Amount { "3.5", 4 }, Amount { "99999999999", 2147483647 } }) {
        // The grid puts the start time between the two dates, whereas the file slot stores it
        // after both; cells given in slot order would end up in the wrong fields.
        const QList<AdGroupEntry> entries = AdGroupFile::fromGrid(
            { { "1", "Sale.ad", "01-Jan-2021", "0001", "31-Dec-2024", "", "Shop", a.typed, a.typed, "" } });
        EXPECT_EQ(entries[0].Billed, a.stored) << a.typed;
        EXPECT_EQ(entries[0].Received, a.stored) << a.typed;
    }

    // Long texts are cut at their widths; serials come back by position.
    QList<AdGroupEntry> entries = AdGroupFile::fromGrid({
        { "7", QString(130, 'a') + ".ad", "01-Jan-2021", "0001", "31-Dec-2024", "10:00:00", QString(95, 'b'),
            "5", "3", QString(125, 'r') },
        { "3", "Two.ad", "01-Jan-2021", "0001", "31-Dec-2000", "", "", "0", "0", "" },
    });
    // fromGrid() keeps the serial as typed; the numbering by position happens in toGrid(), which
    // turns 7 and 3 into 1 and 2.
    EXPECT_EQ(entries[0].Sno, 7);
    AdGroupFile::write(path(), entries);
    const QList<AdGroupRow> rows = AdGroupFile::toGrid(AdGroupFile::read(path()), QDate(2024, 6, 1));
    ASSERT_EQ(rows.size(), 2);
    // The 133-character file name is cut at 120, so it loses its extension too.
    EXPECT_EQ(rows[0].cells,
        QStringList({ "1", QString(120, 'a'), "01-Jan-2021", "0001", "31-Dec-2024", "10:00:00",
            QString(90, 'b'), "5", "3", QString(120, 'r') }));
    EXPECT_FALSE(rows[0].notDue);
    EXPECT_EQ(rows[1].cells[0], "2");
    EXPECT_TRUE(rows[1].notDue); // disabled: ends 31-Dec-2000
}

TEST_F(AdGroupFileTest, DueDaysAreInclusiveAndATextThatIsNoDateIsNeverDue)
{
    const AdGroupEntry e = entry("Sale.ad", "07-Mar-2026", "09-Mar-2026");
    EXPECT_FALSE(e.dueOn(QDate(2026, 3, 6)));
    EXPECT_TRUE(e.dueOn(QDate(2026, 3, 7)));
    EXPECT_TRUE(e.dueOn(QDate(2026, 3, 9)));
    EXPECT_FALSE(e.dueOn(QDate(2026, 3, 10)));
    // The 8th lies before the end date, but an unreadable start date is enough to make the entry
    // not due.
    EXPECT_FALSE(entry("Sale.ad", "someday", "09-Mar-2026").dueOn(QDate(2026, 3, 8)));
    const QList<AdGroupRow> rows = AdGroupFile::toGrid({ entry("x.ad", "", "") }, QDate(2026, 3, 8));
    EXPECT_TRUE(rows[0].notDue);
}

TEST(AdDates, EnglishMonthsInAnyLocale)
{
    // Remembers the default locale so it can be put back below; otherwise later tests in this
    // process would run with German settings.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(AdDates::text(QDate(2021, 1, 1)), "01-Jan-2021");
    EXPECT_EQ(AdDates::text(QDate(2024, 12, 31)), "31-Dec-2024");
    // The German month name is refused even while German is the default. An invalid QDate stands
    // for text that is no date.
    EXPECT_EQ(AdDates::parse("03-Mär-2021"), QDate());
    QLocale::setDefault(before);

    struct Case {
        const char* text;
        QDate date;
    };
    // Case, outer spaces and a missing leading zero do not matter. Slashed dates put the day
    // first, so 07/03/2026 is 7 March, and two-digit years can fall in either century: 24 is 2024,
    // 95 is 1995.
    const Case cases[] = {
        { "01-Jan-2021", QDate(2021, 1, 1) },
        { " 1-jan-2021 ", QDate(2021, 1, 1) },
        { "31 December 2024", QDate(2024, 12, 31) },
        { "05-MAY-24", QDate(2024, 5, 5) },
        { "05-May-95", QDate(1995, 5, 5) },
        { "07/03/2026", QDate(2026, 3, 7) },
        { "2026-03-07", QDate(2026, 3, 7) },
        { "31-Feb-2024", QDate() },
        { "", QDate() },
        { "0001", QDate() },
        { "someday", QDate() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdDates::parse(c.text), c.date) << c.text;
}

// Serials and amounts beyond the Double range are kept within their fields
// like any other overlong number.
TEST_F(AdGroupFileTest, NumbersBeyondTheDoubleRangeAreKeptWithinTheirFields)
{
    // D marks an exponent like E, so 1D400 is 10 to the power 400, far above the largest double of
    // about 1.8E308. The serial stops at the 16-bit limit, the amounts at the 32-bit ones.
    const QList<AdGroupEntry> entries = AdGroupFile::fromGrid(
        { { "1D400", "Sale.ad", "01-Jan-2021", "0001", "31-Dec-2024", "", "Shop", "1D400", "-1D400", "" } });
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Sno, 32767);
    EXPECT_EQ(entries[0].Billed, 2147483647);
    EXPECT_EQ(entries[0].Received, -2147483647 - 1);
}

// A group file of random bytes holds no entry: each damaged slot is left
// out, and the file is reported once with its path however often it is read.
TEST_F(AdGroupFileTest, SlotsOfRandomBytesAreLeftOutAndTheFileReportedOnce)
{
    AdGroupFile::write(path(), { entry("Good.ad") });
    QByteArray file = bytes();
    // A fixed seed gives the same bytes on every run, so the damage is repeatable. The unsigned
    // multiplication wraps around by definition.
    quint32 seed = 7;
    for (int i = 0; i < 3 * AdGroupEntry::SlotLength; ++i) {
        seed = seed * 1103515245 + 12345;
        file += char(seed >> 16);
    }
    TempDrives::writeFile(drives.drive('C') + "/scripts/Day.sc", file);
    const LoggedLines log;
    for (int reading = 0; reading < 2; ++reading) {
        const QList<AdGroupEntry> entries = AdGroupFile::read(path());
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].AdFile, "Good.ad");
        const QList<AdGroupSlot> read = AdGroupFile::readSlots(path());
        // The file now has five slots; the blank leading one is not returned, which leaves the
        // good entry and three damaged ones.
        ASSERT_EQ(read.size(), 4);
        EXPECT_EQ(read[0].entry.AdFile, "Good.ad");
        EXPECT_FALSE(read[0].damaged);
        // Unlike read(), readSlots() keeps a damaged slot in its place, with a default entry and
        // the flag set, so positions still match the file.
        EXPECT_EQ(read[1].entry, AdGroupEntry {});
        EXPECT_TRUE(read[1].damaged);
    }
    // Two passes with two readers make four readings, yet one logged line names the path.
    EXPECT_EQ(log.with(path()).size(), 1) << log.all().join('\n').toStdString();
}
