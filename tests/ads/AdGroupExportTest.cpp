/*
 * Exercises the billing export of an ad group from the builder window down to the written file.
 * openDay() saves a two-entry group, opens it through the chooser and returns the builder;
 * exportAs() then presses the export button and plays back the replies for the file name and the
 * format. The tests compare what is left in the data folder, and the last one checks the line
 * building without a window.
 */
#include "ads/AdGroupExport.h"

#include "MakeScriptTestFixture.h"
#include "ads/AdGroupFile.h"

#include <QPushButton>

namespace {

class AdGroupExportTest : public MakeScriptTest {
protected:
    frmMakeScript* openDay()
    {
        AdGroupEntry a;
        a.AdFile = "Sale.ad";
        a.FromDate = "01-Jan-2021";
        a.ToDate = "31-Dec-2024";
        a.FromTime = "0001";
        a.PlayTime = "10:15:00";
        a.Advertiser = "Corner Shop";
        a.Billed = 1501;
        a.Received = 12;
        a.Remark = "paid";
        // The second entry keeps the dates and Received of the first and blanks the rest, so its
        // exported line shows how empty cells and a zero come out.
        AdGroupEntry b = a;
        b.AdFile = "Cola.swf";
        b.PlayTime.clear();
        b.Advertiser.clear();
        b.Billed = 0;
        b.Remark.clear();
        AdGroupFile::write("C:\\Pellior3\\scripts\\Day.sc", { a, b });
        frmScriptsForEdit* w = chooser();
        w->File1->select("Day.sc");
        w->File1_Click();
        w->Command1->click();
        return builder();
    }

    void exportAs(frmMakeScript* b, const QString& name, qint32 answer)
    {
        b->Command7->click();
        EXPECT_EQ(DialogHost::lastInput().caption, "Export Data");
        EXPECT_EQ(DialogHost::lastInput().code, "ED");
        QString typed = name;
        ReplyRoutes::runInput("ED", typed);
        // A refused name does not get as far as the format question, so there is no "5" to answer.
        if (DialogHost::lastYesNo().code != "5") return;
        EXPECT_EQ(DialogHost::lastYesNo().text, "Save as MS Excel Format?\n'No' will save as text file");
        ReplyRoutes::runYesNo("5", answer);
    }
};

}

TEST_F(AdGroupExportTest, TheTableIsAppendedLineByLineEachTime)
{
    frmMakeScript* b = openDay();
    exportAs(b, "Billing", 6);
    exportAs(b, "Billing", 6);
    const QByteArray table = "Sno\tAd\tFrom Date\tTo Date\tAdvertiser\tBilled\tRecd\tRemark\r\n"
                             "1\tSale.ad\t01-Jan-2021\t31-Dec-2024\tCorner Shop\t1501\t12\tpaid\r\n"
                             "2\tCola.swf\t01-Jan-2021\t31-Dec-2024\t\t0\t12\t\r\n";
    // The second export adds to the file, headings included, instead of replacing it.
    EXPECT_EQ(read("data/Billing.xls"), table + table);
    EXPECT_EQ(opened, QStringList({ data("data"), data("data") }));

    // No: a text file; an empty group exports its headings alone.
    b->clearEntries();
    exportAs(b, "Empty", 7);
    EXPECT_EQ(read("data/Empty.txt"), "Sno\tAd\tFrom Date\tTo Date\tAdvertiser\tBilled\tRecd\tRemark\r\n");
    EXPECT_FALSE(exists("data/Empty.xls"));
}

TEST_F(AdGroupExportTest, ANameThatIsNoBareFileNameIsRefused)
{
    frmMakeScript* b = openDay();
    for (const char* name : { "..\\Billing", "C:\\x", "sub/Billing", ".." }) {
        MessageSink::clear();
        exportAs(b, name, 6);
        EXPECT_EQ(MessageSink::shown(),
            QStringList("Please enter a file name without a folder, drive or path signs."))
            << name;
    }
    // A name such as "..\Billing" would land one folder up, so the parent folder is searched as
    // well.
    EXPECT_EQ(QDir(data("data")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(data("")).entryList({ "*.xls" }, QDir::Files), QStringList());
    EXPECT_TRUE(opened.isEmpty());
}

TEST(AdGroupExportLines, OnlyTheBillingColumnsInTheirOrder)
{
    // Ten grid cells go in and eight come out: the fourth, "0001", and the sixth, "09:00:00", are
    // dropped.
    EXPECT_EQ(AdGroupExport::lines({ { "1", "a.ad", "f", "0001", "t", "09:00:00", "adv", "5", "6", "r" } }),
        QStringList("1\ta.ad\tf\tt\tadv\t5\t6\tr"));
}
