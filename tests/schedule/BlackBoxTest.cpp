#include "common/TempDrives.h"
#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "core/ProgramEnd.h"
#include "core/AppGlobals.h"
#include "core/Edition.h"
#include "core/SettingsLoader.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "platform/MessageSink.h"
#include "playlist/OperatorPanels.h"
#include "core/PlaylistFile.h"
#include "playlist/frmMovieData.h"
#include "schedule/DaySchedulePanel.h"
#include "schedule/FileListBox.h"
#include "schedule/ScheduleRegistration.h"
#include "schedule/frmTBPLSelect.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The program as its menu starts it on a data folder in time-based mode: the
// start-up sequence without its single-instance guards (their fixed port is
// shared by every copy on the machine), then the menu's Start. A restart
// unloads every window and loads the settings again.
class TimeBasedProgram : public testing::Test {
protected:
    TimeBasedProgram()
    {
        QDir(drives.drive('C')).mkpath("Pellior3");
        TempDrives::writeFile(drives.programDir() + "/drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
        TempDrives::writeFile(
            drives.drive('C') + "/Pellior3/pelr.ini", "[General]\r\nTimeBasedPlayout=1\r\n");
        ProgramEnd::setHandler([](const QString&) {});
    }
    ~TimeBasedProgram() override
    {
        Forms::unloadAll();
        OperatorPanels::clear();
        ProgramEnd::setHandler({});
        MenuTargets::setStartPlay({});
        MenuTargets::setStartLive({});
    }

    // Starts the program and presses Start on its menu.
    DaySchedulePanel* start()
    {
        StartUp::resetShared();
        MessageSink::clear();
        OperatorPanels::clear();
        frmMovieData::registerAtStartUp();
        registerScheduleAtStartUp();
        StartUp::chooseEdition(Edition::productName());
        StartUp::readOutputGeometry();
        StartUp::setDataFolder(StartUp::readDataDrive());
        Startup.BuildYear = QStringLiteral("2024");
        StartUp::setDisplayName();
        SettingsLoader::Readini();
        SubFolders::makeSubFolders(App.DataFolder, App.EditionRadio == 1);
        SettingsLoader::ReadLiveInputSettings();
        MenuTargets::open(MenuTargets::Target::OperatorWindow);
        return DaySchedulePanel::find();
    }

    void stop() { Forms::unloadAll(); }

    TempDrives drives;
};

}

TEST_F(TimeBasedProgram, OpensOnTodayAndKeepsAPlacedListAcrossARestart)
{
    DaySchedulePanel* panel = start();
    ASSERT_NE(panel, nullptr);
    const QString today = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->varLblDate->text(), today);
    EXPECT_EQ(panel->MonthView1->selectedDate(), QDate::currentDate());

    PlaylistEntry e;
    e.File = "Alpha.mpg";
    e.Duration = 900;
    e.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\NEWS.REF", { e });
    const int row = 2 + 12 * 18; // 18:00
    panel->setCurrentCell(row, 1);
    panel->MSHFlexGrid1_DblClick();
    auto* chooser = Forms::find<frmTBPLSelect>("frmTBPLSelect");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->File1->select("NEWS.REF"));
    emit chooser->File1->itemClicked(chooser->File1->currentItem());
    chooser->Command2->click();
    panel->Command41->click();
    stop();

    panel = start();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->varLblDate->text(), today);
    EXPECT_EQ(panel->cell(row, 0), "18:00:00");
    EXPECT_EQ(panel->cell(row, 1), "NEWS.REF");
    EXPECT_EQ(panel->cell(row, 4), "900");
    EXPECT_EQ(panel->cell(row + 2, 5), "NEWS.REF");
}
