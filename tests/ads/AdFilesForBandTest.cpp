// The scroll band's reader of ad groups and strip ads, over files as the ad
// builder and the group editor write them.
#include "ads/AdFilesForBand.h"

#include "ads/AdGroupFile.h"
#include "ads/StripAdFile.h"
#include "common/TempDrives.h"
#include "support/StripAdLayout.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs one reader over a temporary drive that stands for drive C. The constructor makes just the
// ads folder; tests that write a group make the scripts folder themselves. The reader lives
// through the whole test, so what it remembers from one look can show at the next.
class AdFilesForBandTest : public testing::Test {
protected:
    AdFilesForBandTest() { QDir().mkpath(drives.drive('C') + "/Pellior3/ads"); }

    TempDrives drives;
    AdFilesForBand files;
    const QString group = "C:\\Pellior3\\scripts\\Morning.sc";
    const QString ad = "C:\\Pellior3\\ads\\Bakery.ad";
};

}

// Writes one well-formed entry and one with a date that cannot be read, then checks count and
// fields. Record 1 is no ad, so the ads start at record 2.
TEST_F(AdFilesForBandTest, GroupEntriesWithTheirDatesAndPlayTime)
{
    EXPECT_EQ(files.groupRecordCount(group), 0) << "a missing group holds nothing";
    QDir().mkpath(drives.drive('C') + "/Pellior3/scripts");
    AdGroupEntry bakery;
    bakery.AdFile = "Bakery.ad";
    bakery.FromDate = "01-Dec-2026";
    bakery.ToDate = "31-Dec-2026";
    bakery.PlayTime = "10:30:00";
    AdGroupEntry undated = bakery;
    undated.AdFile = "Undated.ad";
    // The end date stays valid, so the bad start date alone must keep the entry from being due.
    undated.FromDate = "someday";
    undated.PlayTime.clear();
    AdGroupFile::write(group, { bakery, undated });

    EXPECT_EQ(files.groupRecordCount(group), 3) << "record 1 and two ads";
    const ScrollGroupEntry first = files.groupEntry(group, 2);
    EXPECT_EQ(first.AdFile, "Bakery.ad");
    EXPECT_EQ(first.FromDate, QDate(2026, 12, 1));
    EXPECT_EQ(first.ToDate, QDate(2026, 12, 31));
    EXPECT_EQ(first.PlayTime, "10:30:00");
    EXPECT_TRUE(first.dueOn(QDate(2026, 12, 24)));
    const ScrollGroupEntry second = files.groupEntry(group, 3);
    EXPECT_EQ(second.AdFile, "Undated.ad");
    EXPECT_FALSE(second.FromDate.isValid());
    EXPECT_FALSE(second.dueOn(QDate(2026, 12, 24))) << "a date that does not convert is never due";
    EXPECT_TRUE(files.groupEntry(group, 9).AdFile.isEmpty()) << "past the end";
}

// The group is read once a change: each save, even of the same length in the
// same second, is seen at the next look; a slot of random bytes reads as damaged.
TEST_F(AdFilesForBandTest, EachSaveOfTheGroupIsSeenAtTheNextLook)
{
    QDir().mkpath(drives.drive('C') + "/Pellior3/scripts");
    AdGroupEntry entry;
    entry.FromDate = "01-Dec-2026";
    entry.ToDate = "31-Dec-2026";
    // The three names have eight characters each, so a look at the file's length alone would miss
    // the later saves.
    for (const char* name : { "First.ad", "Other.ad", "Third.ad" }) {
        entry.AdFile = name;
        AdGroupFile::write(group, { entry });
        EXPECT_EQ(files.groupRecordCount(group), 2);
        EXPECT_EQ(files.groupEntry(group, 2).AdFile, name);
        EXPECT_FALSE(files.groupEntry(group, 2).damaged);
    }
    // 3216 bytes make three slots of 1072, so the count is still right while the content is not an
    // entry.
    TempDrives::writeFile(drives.drive('C') + "/Pellior3/scripts/Morning.sc", QByteArray(3 * 1072, '\x01'));
    EXPECT_EQ(files.groupRecordCount(group), 3);
    EXPECT_TRUE(files.groupEntry(group, 3).damaged);
    // Once the file is removed, the group must count 0 again, not the 3 from the last look.
    QFile::remove(drives.drive('C') + "/Pellior3/scripts/Morning.sc");
    EXPECT_EQ(files.groupRecordCount(group), 0);
}

// Writes a strip ad with one graphic, then one without over the same path, and compares what the
// reader returns with what went in.
TEST_F(AdFilesForBandTest, StripAdLayoutAndFirstGraphic)
{
    EXPECT_EQ(files.readStripAd(ad).records, 0) << "a missing ad";

    const QString layout = stripAdLayout();
    StripAdFile::write(ad, AdRecord { 20, layout, -300, 0, 1048592 }, { { 1, "shop.jpg", 0, 4 } });
    StripAdFileView view = files.readStripAd(ad);
    // One record for the ad and one for its graphic.
    EXPECT_EQ(view.records, 2);
    EXPECT_EQ(view.HeaderTextTop, 20);
    EXPECT_EQ(view.EndPoint, -300);
    EXPECT_EQ(view.BackColour, 1048592);
    EXPECT_EQ(view.Layout, AdLayoutString::read(layout));
    EXPECT_TRUE(view.HasGraphicRecord);
    EXPECT_EQ(view.GraphicFile, "shop.jpg") << "the file's padding is trimmed";
    EXPECT_EQ(view.GraphicSeconds, 4);

    // A text ad carries the no-graphic record.
    StripAdFile::write(ad, AdRecord { 20, layout, -300, 0, 0 }, {});
    // A graphic record is there in both cases, so the file name None is what tells a text ad.
    view = files.readStripAd(ad);
    EXPECT_TRUE(view.HasGraphicRecord);
    EXPECT_EQ(view.GraphicFile, "None");
}
