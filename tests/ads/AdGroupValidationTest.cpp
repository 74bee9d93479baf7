/*
 * Checks the search for ads and graphics that a group refers to but the disk lacks. The first test
 * goes through the window: it saves a group, opens it, presses the check button and compares the
 * report file, the cell colours and the closing message. The second calls AdGroupValidation
 * directly with a reader that fails, a case that is hard to bring about with real files.
 */
#include "ads/AdGroupValidation.h"

#include "MakeScriptTestFixture.h"
#include "ads/AdGroupFile.h"
#include "platform/RuntimeError.h"

#include <QPushButton>

namespace {

class AdGroupValidationTest : public MakeScriptTest {
protected:
    frmMakeScript* openGroup(const QStringList& ads)
    {
        QList<AdGroupEntry> entries;
        for (const QString& ad : ads) {
            AdGroupEntry e;
            e.AdFile = ad;
            e.FromDate = "01-Jan-2021";
            e.ToDate = "31-Dec-2030";
            entries << e;
        }
        AdGroupFile::write("C:\\Pellior3\\scripts\\Day.sc", entries);
        // Drops a builder that is still loaded before the chooser opens the group just written, so
        // marks from an earlier check cannot show up in the new one.
        Forms::unload("frmMakeScript");
        frmScriptsForEdit* w = chooser();
        w->File1->select("Day.sc");
        w->File1_Click();
        w->Command1->click();
        return builder();
    }
};

// Green marks an ad that passed, red one whose file is missing, and white one whose file exists
// but has missing or no graphics.
const QColor green(128, 255, 128), red(255, 0, 0), white(255, 255, 255);

}

TEST_F(AdGroupValidationTest, ReportLinesAndCellColoursForEachKindOfProblem)
{
    // Both graphics exist, the second under a differently cased name. Good.ad refers to them by
    // bare name, by full path and by wildcard, and its "None" stands for no file, so it must pass.
    write("images/logo.jpg", "x");
    QDir().mkpath(drives.drive('C') + "/Banners");
    write("../Banners/Top.PNG", "x");
    writeAd("Good.ad", { "logo.jpg", "None", "C:\\Banners\\top.png", "C:\\Banners\\T*.png" });
    writeAd("Bare.ad"); // no graphics: the one "None" record
    // Bare names are looked up in the images folder, full paths as they stand. logo.jpg is there,
    // so three of the four graphics are reported.
    writeAd("Lost.ad", { "gone.jpg", "logo.jpg", "C:\\Banners\\gone.png", "side.png" });
    write("ads/Shaky.ad", QByteArray(264, ' ')); // the layout record alone
    write("ads/Movie.swf", "x");
    frmMakeScript* b
        = openGroup({ "Good.ad", "Missing.ad", "Bare.ad", "Lost.ad", "Shaky.ad", "Movie.swf", "Anim.flc" });
    b->Command4->click();

    // Lines follow the order of the group and, within Lost.ad, of its graphics. The existing movie
    // adds no line, since it has no graphic records to check.
    EXPECT_EQ(QString::fromLatin1(read("Missingads.txt")),
        "Complete Ad file missing (Please Remove Ad): Missing.ad\r\n"
        "Graphic file missing from Adfile (Please edit ad file) : Lost.ad  Graphic  "
        "C:\\Pellior3\\images\\gone.jpg\r\n"
        "Graphic file missing from Adfile (Please edit ad file) : Lost.ad  Graphic  C:\\Banners\\gone.png\r\n"
        "Graphic file missing from Adfile (Please edit ad file) : Lost.ad  Graphic  "
        "C:\\Pellior3\\images\\side.png\r\n"
        "Zero Graphics file (Please Remove ad) :   Shaky.ad\r\n"
        "Complete Ad file missing (Please Remove Ad): Anim.flc\r\n");
    const QList<QColor> expected { green, red, green, white, white, green, red };
    for (int row = 1; row <= expected.size(); ++row)
        EXPECT_EQ(background(b, row, 1), expected[row - 1]) << row;
    EXPECT_EQ(MessageSink::shown().last(),
        "Red coloured ads are not available on the computer... please remove them now manually\n"
        "White coloured entries have missing graphic files in them... Please open them manually and edit the "
        "ads...");
    EXPECT_EQ(opened, QStringList(data("Missingads.txt")));

    // Mended: the group passes, the old report goes and earlier marks stay until the group is read again.
    b->clearEntries();
    clickAd(b, "Good.ad");
    b->cmdAdd->click();
    b->Command4->click();
    EXPECT_FALSE(exists("Missingads.txt"));
    EXPECT_EQ(MessageSink::shown().last(), "All ads used in this sequence are OK!");
    // An empty group has nothing to fault and passes as well.
    b->clearEntries();
    b->Command4->click();
    EXPECT_EQ(MessageSink::shown().last(), "All ads used in this sequence are OK!");
}

TEST_F(AdGroupValidationTest, AnAdThatCannotBeReadHasItsOwnLine)
{
    writeAd("Broken.ad", { "logo.jpg" });
    // Takes the place of the real ad reader and raises error 75, the number expected in the report
    // line.
    const auto failing = [](const QString&) -> QList<AdRecord> { raiseError(Err::PathFileAccess); };
    QStringList report;
    // The error does not escape: it becomes a report line, and the call still returns true for an
    // ad whose file is there.
    EXPECT_TRUE(AdGroupValidation::CheckMissingAdFile("Broken.ad", report, failing));
    EXPECT_EQ(report, QStringList("Ad file cannot be read (Please edit ad file) : Broken.ad  Error 75"));
    // Other.ad was not written, so it is marked missing, not faulty, although the same failing
    // reader is passed for both.
    const AdGroupValidation::Result result
        = AdGroupValidation::validate({ "Broken.ad", "Other.ad" }, failing);
    EXPECT_EQ(result.marks,
        QList<AdGroupValidation::Mark>(
            { AdGroupValidation::Mark::Faulty, AdGroupValidation::Mark::Missing }));
    EXPECT_EQ(result.report.size(), 2);
}
