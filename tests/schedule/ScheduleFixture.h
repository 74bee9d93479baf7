#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/RecordFileLayout.h"
#include "playlist/OperatorPanels.h"
#include "core/PlaylistFile.h"
#include "playlist/SessionState.h"
#include "schedule/DayFile.h"
#include "schedule/FolderOpener.h"
#include "schedule/SchedulePaths.h"
#include "schedule/ScheduleRegistration.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news-edition data folder at C:\Pellior3 in time-based mode, with a
// category folder of clips, a spot-ad folder and the day schedule
// registered; folders the commands open are recorded, not shown.
class ScheduleTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartUp::resetShared();
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        Settings.playout.TimeBasedPlayout = 1;
        Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
        Settings.run.AdFolder = "C:\\Media\\Ads";
        Settings.run.CategoryNames[1] = "Movies";
        QDir c(drives.drive('C'));
        for (const char* folder :
            { "Pellior3/playLogs", "Pellior3/playlists/movies", "Pellior3/playlists/ads", "Pellior3/AdRef",
                "Pellior3/temp", "Pellior3/data", "Media/Movies", "Media/Ads" })
            c.mkpath(folder);
        for (const char* clip :
            { "Media/Movies/Alpha.mpg", "Media/Movies/Beta.mpg", "Media/Ads/Soap.mpg", "Media/Ads/Tea.mpg" })
            TempDrives::writeFile(c.filePath(clip), "x");
        MessageSink::clear();
        OperatorPanels::clear();
        registerScheduleAtStartUp();
        FolderOpener::setHandler([this](const QString& folder) { opened << folder; });
    }

    void TearDown() override
    {
        Forms::unloadAll();
        OperatorPanels::clear();
        FolderOpener::setHandler({});
    }

    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }
    // What is on disk once the ordered writer has written everything queued.
    QByteArray bytes(const QString& relative) const
    {
        FileWriteQueue::drain();
        return TempDrives::readFile(local(relative));
    }

    // A saved list of `seconds` in one entry of category 1 (or 11 for an ad list).
    void writeList(const QString& name, int seconds, bool ads = false, const QString& media = "Alpha.mpg")
    {
        PlaylistEntry e;
        e.Time = "12:00:00";
        e.File = ads ? "Soap.mpg" : media;
        e.Duration = qint16(seconds);
        e.CAT = ads ? 11 : 1;
        PlaylistFile::write(
            QString("C:\\Pellior3\\playlists\\%1\\%2").arg(ads ? "ads" : "movies", name), { e });
    }

    TempDrives drives;
    QStringList opened;
};

#include "playlist/frmMovieData.h"
#include "schedule/DaySchedulePanel.h"

#include <QTime>

// The operator window loaded in time-based mode, with its day-schedule panel.
class DayPanelTest : public ScheduleTest {
protected:
    frmMovieData& window() { return frmMovieData::load(); }
    DaySchedulePanel& panel()
    {
        window();
        return *DaySchedulePanel::find();
    }
    // Shows `date` as picking it in the month calendar does.
    DaySchedulePanel& showDay(const QDate& date)
    {
        panel().MonthView1_DateClick(date);
        return panel();
    }
    static int rowOf(const QString& time)
    {
        return QTime::fromString(time, "HH:mm").msecsSinceStartOfDay() / 300000 + 2;
    }
    QByteArray dayBytes(const QDate& date) const
    {
        return bytes("Pellior3/playlists/MV-" + SchedulePaths::dateText(date) + ".ref");
    }
};
