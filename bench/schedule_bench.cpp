// The day schedule: a day file loaded into the grid and saved again, the
// coverage marks with the check of a day of 288 lists, and a date change
// with both wizard passes in the operator window.
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "playlist/OperatorPanels.h"
#include "core/PlaylistFile.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "schedule/DayFile.h"
#include "schedule/DayGrid.h"
#include "schedule/DayGridMarks.h"
#include "schedule/DaySchedulePanel.h"
#include "schedule/ListChecks.h"
#include "schedule/SchedulePaths.h"
#include "schedule/ScheduleRegistration.h"
#include "schedule/WizardAdEntry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDate Day(2024, 6, 5);

// A data folder in time-based mode with a full day: a movie list of five
// clips in every slot, 100 daily and 40 weekday wizard lists.
struct ScheduleWorld {
    QTemporaryDir root;
    ScheduleWorld()
    {
        qputenv("PELLIOR_DRIVES", (root.path() + "/drives").toLocal8Bit());
        const QDir c(root.path() + "/drives/C");
        for (const char* folder : { "Pellior3/playLogs", "Pellior3/playlists/movies",
                 "Pellior3/playlists/ads", "Pellior3/AdRef", "Media/Movies", "Media/Ads" })
            QDir().mkpath(c.filePath(folder));
        App = AppGlobals {};
        Settings = SettingsStore {};
        Session = SessionState {};
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        App.DataFolder = "C:\\Pellior3";
        App.MediaFilePattern = "*.MPG";
        Settings.playout.TimeBasedPlayout = 1;
        Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
        Settings.run.AdFolder = "C:\\Media\\Ads";
        for (int i = 0; i < 50; ++i)
            QFile(c.filePath(QString("Media/Movies/Clip%1.mpg").arg(i))).open(QIODevice::WriteOnly);
        QList<DayScheduleSlot> day;
        for (int slot = 0; slot < DayFile::SlotsADay; ++slot) {
            QList<PlaylistEntry> entries;
            for (int k = 0; k < 5; ++k) {
                PlaylistEntry e;
                e.File = QString("Clip%1.mpg").arg((slot + k) % 50);
                e.Duration = 60;
                e.CAT = 1;
                entries << e;
            }
            const QString name = QString("LIST%1.REF").arg(slot);
            PlaylistFile::write(SchedulePaths::movieLists() + "\\" + name, entries);
            DayScheduleSlot s;
            s.SlotTime = DayGrid::slotTime(slot + DayGrid::FirstSlotRow);
            s.MovieTrack = name;
            s.MovDur = 300;
            day << s;
        }
        day << DayScheduleSlot {};
        DayFile::write(SchedulePaths::dayFile(Day), day);
        for (int slot = 1; slot <= 100; ++slot)
            SlotListFile::write(
                SchedulePaths::wizardSlotList(
                    DayGrid::slotTime(slot * 2 + DayGrid::FirstSlotRow).remove(':').left(4) + "00"),
                { { 1, "Soap.mpg", "", "", 30 } });
        for (int slot = 1; slot <= 40; ++slot)
            SlotListFile::write(
                SchedulePaths::wizardSlotList(
                    DayGrid::slotTime(slot * 5 + DayGrid::FirstSlotRow).remove(':').left(4) + "04"),
                { { 1, "Soap.mpg", "", "", 20 } });
    }
};

void BM_LoadAndSaveDayFile(benchmark::State& state)
{
    ScheduleWorld world;
    bool odd = false;
    for (auto _ : state) {
        DayGrid grid;
        grid.fillSlotTimes();
        grid.load(DayFile::read(SchedulePaths::dayFile(Day)));
        // One slot changes each time, so the save always writes.
        grid.setCell(DayGrid::FirstSlotRow, DayGrid::MovieColumn, (odd = !odd) ? "ODD.REF" : "EVEN.REF");
        const DayGrid::SaveRecords save = grid.toRecords();
        DayFile::write(SchedulePaths::dayFile(Day), save.records);
        DayFile::writeTextCopy(SchedulePaths::dayTextCopy(Day), save.records);
    }
}
BENCHMARK(BM_LoadAndSaveDayFile)->Unit(benchmark::kMillisecond);

void BM_PaintAndCheckADayOf288Lists(benchmark::State& state)
{
    ScheduleWorld world;
    DayGrid grid;
    grid.fillSlotTimes();
    grid.load(DayFile::read(SchedulePaths::dayFile(Day)));
    for (auto _ : state) {
        DayGridMarks::clearRuns(grid);
        DayGridMarks::paintAdRuns(grid);
        DayGridMarks::paintMovieRuns(grid);
        ListChecker lists(MediaFolders::fromSettings({}));
        benchmark::DoNotOptimize(DayGridMarks::validate(grid, lists));
    }
}
BENCHMARK(BM_PaintAndCheckADayOf288Lists)->Unit(benchmark::kMillisecond);

void BM_DateChangeWithWizardPasses(benchmark::State& state)
{
    ScheduleWorld world;
    OperatorPanels::clear();
    registerScheduleAtStartUp();
    frmMovieData::load();
    DaySchedulePanel& panel = *DaySchedulePanel::find();
    bool forward = true;
    for (auto _ : state) {
        panel.MonthView1_DateClick(forward ? Day : Day.addDays(-1)); // a Tuesday and a Wednesday in turn
        forward = !forward;
    }
    Forms::unloadAll();
    OperatorPanels::clear();
}
BENCHMARK(BM_DateChangeWithWizardPasses)->Unit(benchmark::kMillisecond);

}
