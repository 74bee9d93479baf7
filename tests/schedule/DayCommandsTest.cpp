#include "ScheduleFixture.h"
#include "media/CadmerDouble.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "schedule/frmNSetFillerCat.h"
#include "schedule/frmVideoPoint.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const QDate Wednesday(2024, 6, 5);
}

TEST_F(DayPanelTest, ExportAppendsTheDayAsTabbedText)
{
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.setCell(rowOf("10:05"), 2, "ADS.REF");
    p.cmdExportSchedule->click();
    EXPECT_EQ(DialogHost::lastInput().code, "ES");

    QString name = "week23";
    ASSERT_TRUE(ReplyRoutes::runInput("ES", name));
    EXPECT_EQ(DialogHost::lastYesNo().code, "6");
    EXPECT_EQ(DialogHost::lastYesNo().text, "Save as MS Excel Format?\r\n'No' will save as text file");
    qint32 no = 7;
    ReplyRoutes::runYesNo("6", no);
    const QStringList once { "Program Date : \t05-06-2024", "\tNews Track\tAd Track\t\t\t\t\t",
        "10:00:00\tNEWS.REF\t\t\t\t\t\t", "10:05:00\t\tADS.REF\t\t\t\t\t" };
    EXPECT_EQ(TextFile::readLines("C:\\Pellior3\\data\\week23.txt"), once);
    EXPECT_EQ(opened.last(), local("Pellior3/data"));
    ReplyRoutes::runYesNo("6", no);
    EXPECT_EQ(TextFile::readLines("C:\\Pellior3\\data\\week23.txt"), once + once)
        << "a second export is appended";
    qint32 yes = 6;
    ReplyRoutes::runYesNo("6", yes);
    EXPECT_TRUE(QFile::exists(local("Pellior3/data/week23.xls")));

    // A name is a file of the export folder, never a path.
    for (QString bad : { QString("..\\..\\evil"), QString("C:evil"), QString("sub/evil") }) {
        ReplyRoutes::runInput("ES", bad);
        EXPECT_EQ(MessageSink::shown().last(), "Enter a file name only, without a folder or a drive....");
    }
    EXPECT_EQ(p.ExportScheduleName, "week23");

    p.Command11->click();
    EXPECT_EQ(opened.last(), local("Pellior3/playlists"));
}

TEST_F(DayPanelTest, CopyDayCopiesTheSavedFileAcrossMonthAndYearEnds)
{
    DaySchedulePanel& p = showDay(QDate(2024, 12, 30));
    p.setCell(rowOf("08:00"), 1, "MORNING.REF");
    p.SaveTimeList();
    const QByteArray saved = dayBytes(QDate(2024, 12, 30));

    p.Command31->click();
    EXPECT_EQ(DialogHost::lastInput().code, "CD");
    for (QString refused :
        { QString("0"), QString("101"), QString("-2"), QString("lots"), QString("1e300") }) {
        const QString before = DialogHost::lastYesNo().code;
        ReplyRoutes::runInput("CD", refused);
        EXPECT_EQ(DialogHost::lastYesNo().code, before) << refused.toStdString();
    }
    QString count = "2.5"; // rounds to 2
    ReplyRoutes::runInput("CD", count);
    EXPECT_EQ(DialogHost::lastYesNo().code, "7");
    EXPECT_EQ(DialogHost::lastYesNo().text,
        "Are you sure to copy schedule\r\n for next 2 days?\r\nThis will overwrite any "
        "programming made earlier for these days");
    qint32 yes = 6;
    ReplyRoutes::runYesNo("7", yes);
    EXPECT_EQ(dayBytes(QDate(2024, 12, 31)), saved);
    EXPECT_EQ(dayBytes(QDate(2025, 1, 1)), saved);
    EXPECT_FALSE(QFile::exists(local("Pellior3/playlists/MV-02-01-2025.ref")));
    EXPECT_EQ(MessageSink::shown().last(), "Copied Schedule for 2 days...");
}

TEST_F(DayPanelTest, TrackCopyCarriesOneTrackToAnotherDay)
{
    DaySchedulePanel& p = showDay(Wednesday);
    QFile::remove(local("Pellior3/playlists/MV-05-06-2024.ref"));
    p.setCurrentCell(rowOf("09:00"), 2);
    p.Command49->click();
    ASSERT_FALSE(MessageSink::shown().isEmpty());
    EXPECT_EQ(MessageSink::shown().last(), "Nothing to copy.... Time List Not Saved....");

    p.setCell(rowOf("09:00"), 2, "MORNING-ADS.REF");
    p.setCell(rowOf("09:00"), 3, "60");
    p.setCell(rowOf("09:00"), 1, "NEWS.REF");
    p.SaveTimeList();
    p.setCurrentCell(rowOf("09:00"), 2);
    p.Command49->click();
    EXPECT_EQ(p.TrackClip.kind, "AD");

    showDay(Wednesday.addDays(1));
    p.setCell(rowOf("07:00"), 2, "KEEP.REF");
    p.setCell(rowOf("07:00"), 3, "15");
    p.setCurrentCell(rowOf("12:00"), 1);
    p.Command50->click();
    EXPECT_EQ(MessageSink::shown().last(), "Cannot Paste on different track");
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "");
    p.setCurrentCell(rowOf("12:00"), 2);
    p.Command50->click();
    EXPECT_EQ(p.cell(rowOf("09:00"), 2), "MORNING-ADS.REF");
    EXPECT_EQ(p.cell(rowOf("09:00"), 3), "60");
    EXPECT_EQ(p.cell(rowOf("09:00"), 1), "") << "only the copied track";
    EXPECT_EQ(p.cell(rowOf("07:00"), 2), "KEEP.REF") << "rows without a copied title keep their entries";
}

TEST_F(DayPanelTest, RemoveMarksAndFillerDialogEditTheCurrentCell)
{
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.setCell(rowOf("10:00"), 4, "600");
    p.setCell(rowOf("10:00"), 2, "WIZ AD 100000");
    p.setCell(rowOf("10:00"), 3, "30");
    p.PaintGrid();

    p.setCurrentCell(rowOf("10:00"), 1);
    p.mnuPlayNS->trigger();
    p.mnuPlayNS->trigger();
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "NS:NS:NEWS.REF");
    p.mnuRemovePlayNS->trigger();
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "NEWS.REF");

    p.setCurrentCell(rowOf("10:00"), 2);
    p.mnuPlayNS->trigger();
    EXPECT_EQ(p.cell(rowOf("10:00"), 2), "WIZ AD 100000");
    p.Command47->click();
    EXPECT_EQ(MessageSink::shown().last(), "Cannot remove this WIZ Slot...\r\nUse Ad Wizard to remove it");
    EXPECT_EQ(p.cell(rowOf("10:00"), 2), "WIZ AD 100000");
    p.setCurrentCell(rowOf("10:00"), 1);
    p.Command47->click();
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "");
    EXPECT_EQ(p.cell(rowOf("10:00"), 4), "0");
    EXPECT_EQ(p.cell(rowOf("10:05"), 5), "") << "the grid is repainted";

    // The filler track: a double click opens the dialog, OK fills hours from the current row.
    window().Combo1->addItem("Promos");
    p.setCurrentCell(rowOf("22:00"), 8);
    p.MSHFlexGrid1_DblClick();
    auto* fill = Forms::find<frmNSetFillerCat>("frmNSetFillerCat");
    ASSERT_TRUE(fill && fill->isVisible());
    ASSERT_EQ(fill->Combo1->count(), 12);
    EXPECT_EQ(fill->Combo1->itemText(10), "Category 11 - ADS");
    EXPECT_EQ(fill->Combo1->itemText(11), "Extra Cat 1 - Promos");
    fill->Command1->click();
    EXPECT_TRUE(fill->isVisible()) << "OK before a category is chosen writes nothing";
    fill->Combo1->setCurrentIndex(11);
    emit fill->Combo1->activated(11);
    fill->Text4->setText("3");
    fill->Command1->click();
    EXPECT_FALSE(fill->isVisible());
    EXPECT_EQ(p.cell(rowOf("22:00"), 8), "Extra Cat 1 - Promos");
    EXPECT_EQ(p.cell(rowOf("23:55"), 9), "101");
    EXPECT_EQ(p.cell(290, 8), "");
    EXPECT_EQ(p.cell(rowOf("21:55"), 8), "");
}

TEST_F(DayPanelTest, FineTuneShowsTheFrameWhereTheBreakBegins)
{
    PlaylistEntry first, second;
    first.File = "Alpha.mpg";
    second.File = "Beta.mpg";
    first.CAT = second.CAT = 1;
    first.Duration = 100;
    second.Duration = 900;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\NEWS.REF", { first, second });
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.setCell(rowOf("10:00"), 4, "1000");
    p.setCell(rowOf("10:10"), 2, "ADS.REF");
    p.setCell(rowOf("10:10"), 3, "60");

    // Where there is nothing to tune the button says why.
    p.setCell(rowOf("09:00"), 2, "NOMOVIE.REF");
    p.setCell(rowOf("11:00"), 1, "NONE.REF");
    p.setCell(rowOf("11:10"), 2, "ADS.REF");
    const struct {
        const char* slot;
        int column;
        QString message;
    } nothing[] = {
        { "10:05", 2, "Select an Ad Slot in the Ad Track to Fine Tune" }, // no break there
        { "10:10", 1, "Select an Ad Slot in the Ad Track to Fine Tune" },
        { "09:00", 2, "No Movie List is above this Ad Slot to Fine Tune" },
        { "11:10", 2, "The Movie List C:\\Pellior3\\playlists\\movies\\NONE.REF is missing or has no entries" },
    };
    for (const auto& c : nothing) {
        MessageSink::clear();
        p.setCurrentCell(rowOf(c.slot), c.column);
        window().cmdFineTune->click();
        EXPECT_EQ(MessageSink::shown(), QStringList { c.message }) << c.slot;
        EXPECT_EQ(Forms::find("frmVideoPoint"), nullptr) << c.slot;
    }

    p.setCurrentCell(rowOf("10:10"), 2);
    window().cmdFineTune->click();
    auto* point = Forms::find<frmVideoPoint>("frmVideoPoint");
    ASSERT_TRUE(point && point->isVisible());
    EXPECT_EQ(point->lblfilename->text(), "C:\\Media\\Movies\\Beta.mpg");
    EXPECT_EQ(point->lblPoint->text(), "500");
    EXPECT_EQ(point->lblPlaytime->text(), "10:10:00");
    auto& player = *static_cast<CadmerDouble*>(point->Cadmer1);
    point->Timer1_Timer();
    EXPECT_FALSE(point->Timer1->isActive());
    EXPECT_EQ(player.takeCalls(),
        QStringList({ "Open(\"C:\\Media\\Movies\\Beta.mpg\", 500, 500.002, 0)", "Volume = 0", "Play()" }));

    player.setMediaDuration(505);
    point->Command5->click(); // ">> 10" past the end: refused
    EXPECT_EQ(point->lblPoint->text(), "500");
    EXPECT_TRUE(player.takeCalls().isEmpty());
    point->Command3->click(); // ">"
    EXPECT_EQ(point->lblPlaytime->text(), "10:10:01");
    point->Command6->click(); // "10 <<"
    point->Command6->click();
    EXPECT_EQ(point->lblPoint->text(), "481");
    EXPECT_EQ(point->lblPlaytime->text(), "10:09:41");
    EXPECT_EQ(player.takeCalls().last(), "Play()");
    point->cmdOK->click();
    EXPECT_FALSE(point->isVisible());
    EXPECT_EQ(p.cell(rowOf("10:10"), 0), "10:09:41");

    // An entry whose file is not in its folder, and an entry with no folder.
    first.File = "Gone.mpg";
    first.Duration = 1000;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\NEWS.REF", { first });
    p.setCurrentCell(rowOf("10:10"), 2);
    window().cmdFineTune->click();
    EXPECT_EQ(MessageSink::shown().last(),
        "Path Problem with the content of file Gone.mpg\rTheres no such file in the folder "
        "C:\\Media\\Movies\r\rPlease "
        "check the videos in the file C:\\Pellior3\\playlists\\movies\\NEWS.REF");
    first.CAT = 97;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\NEWS.REF", { first });
    window().cmdFineTune->click();
    EXPECT_EQ(MessageSink::shown().last(),
        "Path Problem with the content of fileC:\\Pellior3\\playlists\\movies\\NEWS.REF");
    // The break in the same row as its movie starts at the movie's first second.
    p.setCell(rowOf("10:00"), 2, "EARLY.REF");
    first.CAT = 1;
    first.File = "Alpha.mpg";
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\NEWS.REF", { first });
    p.setCurrentCell(rowOf("10:00"), 2);
    window().cmdFineTune->click();
    EXPECT_EQ(Forms::find<frmVideoPoint>("frmVideoPoint")->lblPoint->text(), "1");
}

TEST_F(DayPanelTest, ClearAndGoToButtons)
{
    DaySchedulePanel& p = showDay(Wednesday);
    p.setCell(rowOf("10:00"), 1, "NEWS.REF");
    p.SaveTimeList();
    const QByteArray saved = dayBytes(Wednesday);
    p.Command46->click();
    EXPECT_EQ(DialogHost::lastYesNo().code, "10");
    EXPECT_EQ(DialogHost::lastYesNo().text, "Clear Full List?");
    qint32 yes = 6;
    ReplyRoutes::runYesNo("10", yes);
    EXPECT_EQ(p.cell(rowOf("10:00"), 1), "");
    EXPECT_EQ(p.cell(rowOf("10:00"), 0), "10:00:00");
    EXPECT_EQ(dayBytes(Wednesday), saved) << "clearing leaves the file until the next save";

    window().resize(1000, 700);
    window().show();
    p.setTopRow(200);
    p.Command45->click();
    EXPECT_EQ(p.TopRow(), 1);
    p.Command18->click();
    const int hourRow = 12 * QTime::currentTime().hour() + 2;
    // Near the day's end the last rows fill the view instead.
    EXPECT_TRUE(p.TopRow() == hourRow || (hourRow > 250 && p.TopRow() < hourRow)) << p.TopRow();
}

TEST_F(DayPanelTest, DateChangeLeavesCheckpointsWhileDebugging)
{
    DaySchedulePanel& p = panel();
    Settings.playout.DebugVersion = 1;
    p.MonthView1_DateClick(Wednesday);
    EXPECT_EQ(TextFile::readLines("C:\\Pellior3\\playLogs\\DEBUG.txt"),
        QStringList({ "CALCLK-11.C", "CALCLK-11.D", "CALCLK-10", "CALCLK-10.1", "CALCLK-11.0", "CALCLK-11.5",
            "CALCLK-11.A", "CALCLK-11.B", "CALCLK-PG.1", "CALCLK-PG.2", "CALCLK-12", "CALCLK-13", "CALCLK-14",
            "CALCLK-11.C", "CALCLK-11.D", "CALCLK-15" }))
        << "the new day is saved with its run marks";
    Settings.playout.DebugVersion = 0;
    QFile::remove(local("Pellior3/playLogs/DEBUG.txt"));
    p.MonthView1_DateClick(Wednesday.addDays(1));
    EXPECT_FALSE(QFile::exists(local("Pellior3/playLogs/DEBUG.txt")));
}
