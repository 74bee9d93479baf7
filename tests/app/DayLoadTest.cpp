// The day schedule as the program loads it in time-based mode: the load
// writes the day when its passes change what the file holds (the run marks
// of a list placed by hand, the wizard's entries), with its text copy, and
// leaves a day it does not change as it is.
#include "ProgramFixture.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "platform/FileWriteQueue.h"
#include "platform/TextFile.h"
#include "playlist/frmMovieData.h"
#include "schedule/DayFile.h"
#include "schedule/DaySchedulePanel.h"
#include "schedule/SchedulePaths.h"
#include "schedule/WizardAdEntry.h"
#include "schedule/frmAdWizard.h"
#include "support/WindowCheck.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <sys/stat.h>

namespace {

int recordOf(const char* time)
{
    return QTime::fromString(QString::fromLatin1(time), "HH:mm").msecsSinceStartOfDay() / 300000;
}

class DayLoad : public ProgramFixture {
protected:
    DayLoad()
    {
        Settings.playout.TimeBasedPlayout = 1;
        PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\Evening.ref", { place({ "Alpha.mp4", 2 }) });
        PlaylistFile::write("C:\\Pellior3\\playlists\\ads\\Spots.ref", { place({ "Spot.mp4", 2, true }) });
        SlotListFile::write(
            "C:\\Pellior3\\AdRef\\AD-090000.ref", { { 1, "Spot.mp4", "01-01-2018", "31-12-2099", 30 } });
    }

    QString dayPath() const
    {
        return data("playlists/MV-" + SchedulePaths::dateText(QDate::currentDate()) + ".ref");
    }
    QByteArray dayBytes() const
    {
        FileWriteQueue::drain();
        QFile file(dayPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ino_t inode() const
    {
        FileWriteQueue::drain();
        struct stat s { };
        ::stat(QFile::encodeName(dayPath()).constData(), &s);
        return s.st_ino;
    }
    // Today's day as an operator might place it by hand: a 600-second movie
    // list at 10:00 and a 450-second ad list at 12:00, without the marks of
    // the slots they run into.
    static QList<DayScheduleSlot> placedByHand()
    {
        QList<DayScheduleSlot> day;
        for (int n = 0; n < DayFile::SlotsADay; ++n) {
            DayScheduleSlot slot;
            slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString("HH:mm:ss");
            day << slot;
        }
        day << DayScheduleSlot {};
        day[recordOf("10:00")].MovieTrack = "Evening.ref";
        day[recordOf("10:00")].MovDur = 600;
        day[recordOf("12:00")].AdTrack = "Spots.ref";
        day[recordOf("12:00")].AdDurn = 450;
        return day;
    }
    // What the load makes of it: the wizard's daily 09:00 list in its slot,
    // and every run's slots marked.
    static QList<DayScheduleSlot> asLoaded()
    {
        QList<DayScheduleSlot> day = placedByHand();
        day[recordOf("09:00")].AdTrack = "WIZ AD 090000";
        day[recordOf("09:00")].AdDurn = 30;
        const auto mark = [&](const char* time, const char* list, qint16 part, const char* kind) {
            DayScheduleSlot& slot = day[recordOf(time)];
            slot.Sup2Play = QString::fromLatin1(list);
            slot.PartNo = part;
            slot.MovOrAd = QString::fromLatin1(kind);
        };
        mark("09:00", "WIZ AD 090000", 1, "AD");
        mark("10:00", "Evening.ref", 1, "MOV");
        mark("10:05", "Evening.ref", 2, "MOV");
        mark("10:10", "Evening.ref", 3, "MOV");
        mark("12:00", "Spots.ref", 1, "AD");
        mark("12:05", "Spots.ref", 2, "AD");
        return day;
    }
    void reload()
    {
        frmMovieData::unload();
        Forms::unloadAll();
        operatorWindow();
    }
};

}

TEST_F(DayLoad, ADayPlacedByHandIsSavedWithItsMarksAndItsTextCopy)
{
    DayFile::write(SchedulePaths::dayFile(QDate::currentDate()), placedByHand());
    operatorWindow();

    const QList<DayScheduleSlot> expected = asLoaded();
    ASSERT_EQ(DayFile::read(SchedulePaths::dayFile(QDate::currentDate())), expected);
    EXPECT_EQ(dayBytes().size(), DayFile::RecordsADay * DayScheduleSlot::SlotLength);
    const QStringList copy = TextFile::readLines(
        "C:\\Pellior3\\PlayLogs\\TimeList-" + SchedulePaths::dateText(QDate::currentDate()) + ".txt");
    ASSERT_EQ(copy.size(), DayFile::RecordsADay);
    EXPECT_EQ(copy[recordOf("09:00")], "09:00:00\t\tWIZ AD 090000");
    EXPECT_EQ(copy[recordOf("10:00")], "10:00:00\tEvening.ref\t");
    EXPECT_EQ(copy.last(), "\t\t");

    // The operator sees the slots the lists run into covered.
    DaySchedulePanel* panel = DaySchedulePanel::find();
    ASSERT_NE(panel, nullptr);
    for (const char* time : { "09:00", "10:00", "10:05", "12:00", "12:05" })
        EXPECT_EQ(panel->grid().coverage(recordOf(time) + DayGrid::FirstSlotRow), DayGrid::Coverage::Covered)
            << time;
    frmMovieData& window = operatorWindow();
    window.resize(1000, 700);
    window.show();
    window.SSTab2->setCurrentIndex(1);
    panel->setTopRow(recordOf("08:50") + DayGrid::FirstSlotRow);
    QCoreApplication::processEvents();
    WindowCheck::save(window, "frmMovieData-day-loaded");

    // "Copy Day Schedule" copies the day as the load left it.
    panel->CopyDayCount = 1;
    panel->GA7();
    EXPECT_EQ(DayFile::read(SchedulePaths::dayFile(QDate::currentDate().addDays(1))), expected);
}

// Loaded again (a restart), opened in the Ad Wizard and left, and shown again
// after another day: nothing changes the day, so nothing writes it (the date
// change saves the day it leaves, and that one the same as it was).
TEST_F(DayLoad, ADayTheLoadDoesNotChangeIsLeftAsItIs)
{
    DayFile::write(SchedulePaths::dayFile(QDate::currentDate()), asLoaded());
    const QByteArray saved = dayBytes();
    const ino_t written = inode();
    const QString copy = data("PlayLogs/TimeList-" + SchedulePaths::dateText(QDate::currentDate()) + ".txt");
    QFile::remove(copy);

    operatorWindow();
    EXPECT_EQ(inode(), written) << "the load rewrote the day";
    reload();
    EXPECT_EQ(inode(), written) << "the restart rewrote the day";

    operatorWindow().Command20->click();
    auto* wizard = Forms::find<frmAdWizard>("frmAdWizard");
    ASSERT_NE(wizard, nullptr);
    wizard->cmdExit->click();
    EXPECT_EQ(inode(), written) << "the Ad Wizard wrote the day";
    EXPECT_FALSE(QFile::exists(copy)) << "an unchanged day's text copy was written";

    DaySchedulePanel* panel = DaySchedulePanel::find();
    ASSERT_NE(panel, nullptr);
    panel->MonthView1_DateClick(QDate::currentDate().addDays(2));
    panel->MonthView1_DateClick(QDate::currentDate());
    EXPECT_EQ(dayBytes(), saved);
    EXPECT_EQ(inode(), written) << "showing the day again rewrote it";
}
