/*
 * Drives the day schedule with hand-made day files and hand-given times, with no real timer or
 * output, and checks which list goes on air, from which second, and what follows it. Day and list
 * files are written first; then start() fixes the second the schedule begins from, each tick()
 * fires the slots reached since the one before, and ContinueWhatever() stands for the end of what
 * is playing. Results are read from the recorded output calls, the schedule's public state, the
 * PlayList.Ref file and Settings.run.PlayPosition. The cut and the wizard list are tested directly
 * on files.
 */
#include "schedule/TimeBasedSchedule.h"

#include "ScheduleFixture.h"
#include "core/DataFiles.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"
#include "platform/WriteGate.h"
#include "schedule/ScheduleClock.h"
#include "schedule/ScheduleOutput.h"
#include "schedule/WizardAdEntry.h"
#include "support/LoggedLines.h"

#include <QDateTime>

namespace {

// Writes down what the schedule asks of the output, in order, instead of playing anything. Ended
// breaks are counted apart, so the expected call lists stay free of them.
struct RecordingOutput : ScheduleOutput {
    QStringList calls;
    int breaksEnded = 0;
    void playCurrentList() override { calls << "play"; }
    void startLive() override { calls << "live"; }
    void liveMinutesStarted() override { calls << "count"; }
    void sessionGoesLive() override { calls << "session live"; }
    void playFillers(int folderNo) override { calls << QString("fillers %1").arg(folderNo); }
    void fillerFolderChanged(int folderNo) override { calls << QString("folder %1").arg(folderNo); }
    void adBreakStarted(long long seconds) override { calls << QString("ads %1").arg(seconds); }
    void adBreakEnded() override { ++breaksEnded; }
};

const QDate Today(2026, 12, 17);

// A slot of the day file: its time, tracks and their seconds.
struct Row {
    const char* time;
    const char* movie;
    const char* ad;
    int movieSeconds = 0;
    int adSeconds = 0;
};
QDateTime at(const char* time) { return QDateTime(Today, QTime::fromString(time, "HH:mm:ss")); }

class TimeBasedScheduleTest : public ScheduleTest {
protected:
    // Today's day file with `rows`.
    void writeDay(const QList<Row>& rows)
    {
        QList<DayScheduleSlot> slotsOfDay;
        // Each step is five minutes, so index n is the time n * 300 seconds after midnight: 96 is
        // 08:00 and 287 is 23:55.
        for (int n = 0; n < DayFile::SlotsADay; ++n) {
            DayScheduleSlot slot;
            slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString("HH:mm:ss");
            // Expected as "fillers 10" wherever nothing scheduled is left to play.
            slot.FillerNo = 10;
            for (const auto& row : rows)
                if (slot.SlotTime == row.time) {
                    slot.MovieTrack = row.movie;
                    slot.AdTrack = row.ad;
                    slot.MovDur = qint16(row.movieSeconds);
                    slot.AdDurn = qint16(row.adSeconds);
                }
            slotsOfDay << slot;
        }
        slotsOfDay << DayScheduleSlot {};
        DayFile::write(SchedulePaths::dayFile(Today), slotsOfDay);
    }
    // A movie list of entries of the given seconds, files M1.mpg, M2.mpg ...
    void writeMovieList(const QString& name, const QList<int>& durations)
    {
        QList<PlaylistEntry> entries;
        for (int i = 0; i < durations.size(); ++i) {
            PlaylistEntry e;
            e.Time = "12:00:00";
            // Names follow the position, so onAir() shows which entries are left in the list.
            e.File = QString("M%1.mpg").arg(i + 1);
            e.Duration = qint16(durations[i]);
            e.CAT = 1;
            entries << e;
        }
        PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\" + name, entries);
    }
    QStringList onAir() const
    {
        QStringList files;
        for (const PlaylistEntry& e : PlaylistFile::read("C:\\Pellior3\\PlayList.Ref"))
            files << e.File;
        return files;
    }

    // Must stay declared before the schedule, which is constructed with it: members are
    // initialised in the order of declaration.
    RecordingOutput output;
    TimeBasedSchedule schedule { output };
};

}

TEST(ScheduleClockTest, EveryTickTakesTheSystemClock)
{
    struct Case {
        QTime set, system;
        const char* expected;
    } cases[] = {
        { QTime(10, 0, 25), QTime(10, 0, 28), "10:00:28" }, // behind: pulled on
        { QTime(10, 0, 30), QTime(10, 0, 28), "10:00:28" }, // ahead: pulled back
        { QTime(10, 0, 30), QTime(10, 1, 28), "10:01:28" }, // a minute off is off no longer
        { QTime(21, 49, 50), QTime(21, 51, 0), "21:51:00" }, // after a hold of the machine
        { QTime(10, 59, 59), QTime(11, 0, 0), "11:00:00" },
        { QTime(23, 59, 59), QTime(0, 0, 0), "00:00:00" },
    };
    for (const Case& c : cases) {
        ScheduleClock clock;
        clock.setFrom(c.set);
        EXPECT_EQ(clock.tick(c.system), c.expected) << c.set.toString().toStdString();
    }
}

TEST_F(TimeBasedScheduleTest, MovieSlotThenAdSlotParksAndResumesAtTheSecondItLeft)
{
    writeMovieList("Evening.ref", { 600, 900 });
    writeList("Break.ref", 120, true);
    // 20:00 to 20:15 is 900 seconds: all 600 of M1 and 300 of M2, which is the position set by
    // hand below.
    writeDay({ { "20:00:00", "Evening.ref", "" }, { "20:15:00", "", "Break.ref" } });

    schedule.start("19:59:59");
    schedule.tick("20:00:00", at("20:00:00"));
    EXPECT_EQ(onAir(), QStringList({ "M1.mpg", "M2.mpg" }));
    EXPECT_EQ(schedule.CurrentScheduledList, "Evening");
    EXPECT_TRUE(schedule.MovieTrackActive);
    EXPECT_EQ(output.calls, QStringList({ "play" }));

    // The first entry has ended; the output is 300 s into the second.
    PlaylistFile::dropLeading("C:\\Pellior3\\PlayList.Ref", 1);
    const QByteArray queue = bytes("Pellior3/PlayList.Ref");
    Settings.run.PlayPosition = 300;
    schedule.tick("20:15:00", at("20:15:00"));
    // The list on air is parked as it stands, without the entry already played, and its second is
    // kept apart, since the ad list starts at 0.
    EXPECT_EQ(bytes("Pellior3/temp/tempplaylist.ref"), queue);
    EXPECT_EQ(schedule.ParkedPlayPosition, 300);
    EXPECT_EQ(schedule.ResumeAfterAds, "Evening.ref");
    EXPECT_TRUE(schedule.AdTrackActive);
    EXPECT_FALSE(schedule.MovieTrackActive);
    EXPECT_EQ(onAir(), QStringList({ "Soap.mpg" }));
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    EXPECT_EQ(output.breaksEnded, 0);

    // A leftover resume point must be gone once the parked list returns, so that the parked 300 is
    // the position that counts.
    TempDrives::writeFile(local("Pellior3/point.txt"), "5");
    schedule.ContinueWhatever();
    EXPECT_EQ(output.breaksEnded, 1) << "the ad list's end is the break's";
    EXPECT_EQ(bytes("Pellior3/PlayList.Ref"), queue);
    EXPECT_EQ(Settings.run.PlayPosition, 300);
    EXPECT_FALSE(QFile::exists(local("Pellior3/point.txt")));
    EXPECT_TRUE(schedule.MovieTrackActive);
    EXPECT_EQ(output.calls, QStringList({ "play", "ads 120", "play", "play" }));

    // The movie list ends by itself: fillers follow.
    schedule.ContinueWhatever();
    EXPECT_EQ(output.calls.last(), "fillers 10");
    EXPECT_EQ(output.breaksEnded, 1);
    EXPECT_FALSE(schedule.MovieTrackActive || schedule.AdTrackActive);
}

TEST_F(TimeBasedScheduleTest, AdSlotNamingAMovieListStartsItAfreshAndNonStopSkipsAds)
{
    writeMovieList("Late.ref", { 600 });
    writeMovieList("Film.ref", { 900 });
    writeList("Break.ref", 60, true);
    // The 21:00 slot names both tracks: the ads go first, and Late.ref then starts from its
    // beginning. NS: at 22:00 marks a list that the ad slot at 22:05 must not interrupt.
    writeDay({ { "21:00:00", "Late.ref", "Break.ref" }, { "22:00:00", "NS:Film.ref", "" },
        { "22:05:00", "", "Break.ref" } });
    schedule.start("20:59:59");
    schedule.tick("21:00:00", at("21:00:00"));
    EXPECT_TRUE(schedule.RestartMovieAfterAds);
    schedule.ContinueWhatever();
    EXPECT_EQ(onAir(), QStringList({ "M1.mpg" }));
    EXPECT_EQ(schedule.CurrentScheduledList, "Late");

    schedule.tick("22:00:00", at("22:00:00"));
    schedule.tick("22:05:00", at("22:05:00"));
    EXPECT_TRUE(schedule.MovieNonStop);
    EXPECT_TRUE(schedule.MovieTrackActive);
    // No park file shows that the ad slot was passed over rather than played and returned from.
    EXPECT_FALSE(QFile::exists(local("Pellior3/temp/tempplaylist.ref")));
}

TEST_F(TimeBasedScheduleTest, MissedSecondsStillFireTheirSlotsOnceADay)
{
    writeMovieList("Evening.ref", { 600 });
    writeDay({ { "20:00:00", "Evening.ref", "" } });
    schedule.start("19:59:58");
    schedule.tick("19:59:59", at("19:59:59"));
    EXPECT_TRUE(output.calls.isEmpty());
    schedule.tick("20:00:02", at("20:00:02")); // two seconds the timer never saw
    EXPECT_EQ(output.calls, QStringList({ "play" }));
    // The same second again covers no new time, so the slot is not fired twice.
    schedule.tick("20:00:02", at("20:00:02"));
    EXPECT_EQ(output.calls.size(), 1);
    const QStringList log = TextFile::readLines("C:\\Pellior3\\PlayLogs\\17Dec2026.tyl");
    ASSERT_EQ(log.size(), 1);
    // The log carries the second the slot really started, 20:00:02, not its scheduled time.
    EXPECT_TRUE(log[0].startsWith("QD - 17/12/2026 20:00:02"));
}

// The clock set on half an hour: the slots passed start at the next tick,
// told once, with the first one's lateness.
TEST_F(TimeBasedScheduleTest, SlotsStartedLateAreToldOnceATick)
{
    writeMovieList("Evening.ref", { 600 });
    writeList("Break.ref", 60, true);
    writeDay({ { "20:00:00", "Evening.ref", "" }, { "20:15:00", "", "Break.ref" } });
    schedule.start("19:59:59");
    MessageSink::clear();
    schedule.tick("20:30:00", at("20:30:00"));
    // Both slots passed are started, in turn: the movie list, then the ads that interrupt it.
    EXPECT_EQ(output.calls.filter("play").size(), 2);
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "The schedule's slots of 20:00:00 to 20:15:00 started late, at 20:30:00: "
                      "the first 1800 seconds after its time." });
}

TEST_F(TimeBasedScheduleTest, TheStartsOwnSecondFiresOnTheFirstTick)
{
    writeMovieList("Evening.ref", { 600 });
    writeDay({ { "20:00:00", "Evening.ref", "" } });
    // The start's own second counts as not yet fired, so a first tick at 20:00:01 still has to
    // take the 20:00:00 slot.
    schedule.start("20:00:00");
    schedule.tick("20:00:01", at("20:00:01"));
    EXPECT_EQ(output.calls, QStringList({ "play" }));
}

TEST_F(TimeBasedScheduleTest, MissingDayFileBecomesAnEmptyDay)
{
    // Nothing here writes a day file, so the one read back below was made by the schedule itself.
    schedule.start("08:00:00");
    schedule.tick("08:00:00", at("08:00:00"));
    const QList<DayScheduleSlot> day = DayFile::read(SchedulePaths::dayFile(Today));
    ASSERT_EQ(day.size(), DayFile::RecordsADay);
    EXPECT_EQ(day[1].SlotTime, "00:05:00");
    EXPECT_TRUE(day[96].MovieTrack.isEmpty());
}

TEST_F(TimeBasedScheduleTest, ListNamesOutsideTheirFolderPlayNothing)
{
    // Taken from the movies folder, this name climbs two levels to C:\Pellior3\secret.ref, which
    // the next line creates. A slot must name a list of its own folder, so the tick starts
    // nothing.
    writeDay({ { "20:00:00", "..\\..\\secret.ref", "" } });
    PlaylistFile::write("C:\\Pellior3\\secret.ref", {});
    schedule.start("20:00:00");
    schedule.tick("20:00:00", at("20:00:00"));
    EXPECT_TRUE(output.calls.isEmpty());
}

TEST_F(TimeBasedScheduleTest, WizardPlaylistKeepsAdsThroughTheirLastDayAndEmptiesWithoutAds)
{
    QList<WizardAdEntry> ads;
    // Dates are day-month-year. On 17 December the Soap entry is in its last day, which still
    // counts, and Tea starts a day later, so one of the two is left.
    for (auto [file, from, to] : { std::tuple { "Soap.mpg", "01-12-2026", "17-12-2026" },
             std::tuple { "Tea.mpg", "18-12-2026", "20-12-2026" } }) {
        WizardAdEntry ad;
        ad.Sno = qint16(ads.size() + 1);
        ad.AdFile = file;
        ad.FromDate = from;
        ad.ToDate = to;
        ad.Duration = 30;
        ads << ad;
    }
    SlotListFile::write(SchedulePaths::wizardSlotList("200000"), ads);
    TimeBasedSchedule::MakeWIZADFILE("200000", at("20:00:00"));
    PlaylistEntry expected;
    expected.Time = "12:00:00";
    expected.File = "Soap.mpg";
    expected.Duration = 30;
    expected.CAT = 11;
    expected.To = 9000;
    EXPECT_EQ(bytes("Pellior3/playlists/ads/WIZADFILE.TMP"), expected.encode());

    for (const char* code : { "210000", "..\\x\\" }) {
        // The list is filled again first, so that an empty file afterwards is the work of the
        // second call: 210000 has no slot list, and the other code is no time at all.
        TimeBasedSchedule::MakeWIZADFILE("200000", at("20:00:00"));
        TimeBasedSchedule::MakeWIZADFILE(code, at("20:00:00"));
        EXPECT_TRUE(bytes("Pellior3/playlists/ads/WIZADFILE.TMP").isEmpty()) << code;
    }
}

TEST_F(TimeBasedScheduleTest, CutKeepsLaterRecordsByteIdentical)
{
    writeMovieList("Evening.ref", { 100, 200, 300 });
    PlaylistFile::copyOver("C:\\Pellior3\\playlists\\movies\\Evening.ref", "C:\\Pellior3\\PlayList.Ref");
    const QByteArray whole = bytes("Pellior3/PlayList.Ref");
    struct Case {
        double secs;
        int keptFrom, position;
    } cases[] = { { 0, 0, 0 }, { 100, 0, 100 }, { 150, 1, 50 }, { 600, 2, 300 } };
    // The entries last 100, 200 and 300 seconds. 100 falls exactly on the first entry's end and
    // stays there, 150 drops it and lands 50 into the second, and 600 keeps the last entry alone,
    // at its very end. The entries kept start at a multiple of 712 bytes, the record size.
    for (const Case& c : cases) {
        PlaylistFile::writeBytes("C:\\Pellior3\\PlayList.Ref", whole);
        double secs = c.secs;
        TimeBasedSchedule::DeletePoweroffVideos2007Ost4(secs);
        EXPECT_EQ(bytes("Pellior3/PlayList.Ref"), whole.mid(c.keptFrom * 712)) << c.secs;
        EXPECT_EQ(Settings.run.PlayPosition, c.position) << c.secs;
    }
    Settings.run.PlayPosition = 7;
    PlaylistFile::writeBytes("C:\\Pellior3\\PlayList.Ref", whole);
    // One second past the total of 600: neither the list nor the position may change, which is why
    // 7 is set first.
    double tooLong = 601;
    TimeBasedSchedule::DeletePoweroffVideos2007Ost4(tooLong);
    EXPECT_EQ(bytes("Pellior3/PlayList.Ref"), whole);
    EXPECT_EQ(Settings.run.PlayPosition, 7);
}

// The cut's new start replaces the resume point: a position still on its way
// to the disk when the cut deletes the file must not bring the file back.
TEST_F(TimeBasedScheduleTest, CutDeletesTheResumePointBehindAPositionOnItsWay)
{
    writeMovieList("Evening.ref", { 100, 200, 300 });
    PlaylistFile::copyOver("C:\\Pellior3\\playlists\\movies\\Evening.ref", "C:\\Pellior3\\PlayList.Ref");
    const QString point = DataFiles::resumePoint(App.DataFolder);
    {
        // While the gate stands, the position queued next is still unwritten when the cut runs.
        // The block ends before the drain, so the drain is not held up by it.
        WriteGate gate;
        FileWriteQueue::replace(point, "754\r\n");
        double secs = 150;
        TimeBasedSchedule::DeletePoweroffVideos2007Ost4(secs);
        EXPECT_EQ(Settings.run.PlayPosition, 50);
    }
    FileWriteQueue::drain();
    EXPECT_FALSE(WinPath::fileExists(point));
    // The next position played is kept again.
    FileWriteQueue::replace(point, "12\r\n");
    FileWriteQueue::drain();
    EXPECT_EQ(bytes("Pellior3/point.txt"), "12\r\n");
}

TEST_F(TimeBasedScheduleTest, LiveSlotLastsItsMinutesRoundedUpThenFillers)
{
    writeDay({ { "18:00:00", "LIVE+", "" } });
    schedule.start("18:00:00");
    schedule.tick("18:00:00", at("18:00:00"));
    EXPECT_EQ(output.calls, QStringList({ "live", "count" }));
    // 0 seconds: ends at the first minute.
    schedule.liveMinuteTick();
    EXPECT_EQ(output.calls.last(), "fillers 10");
    schedule.ContinueWhatever();
    EXPECT_EQ(output.calls.last(), "fillers 10");
}

TEST_F(TimeBasedScheduleTest, SessionStartsPartWayIntoWhateverShouldBeOnAir)
{
    // Evening lasts 1000 + 2600 = 3600 seconds, so its two entries can be told apart by position:
    // 600 is still M1, and 2100 of list time is 1100 into M2.
    writeMovieList("Evening.ref", { 1000, 2600 });
    writeList("Break.ref", 600, true);
    writeDay({ { "18:00:00", "LIVE+", "", 1800 }, { "20:00:00", "Evening.ref", "", 3600 },
        { "20:30:00", "", "Break.ref", 0, 600 } });
    struct Case {
        const char* now;
        const char* call;
        QStringList onAir;
        int position;
        const char* scheduled;
    } cases[] = {
        { "17:00:00", "fillers 10", {}, 0, "" }, // nothing has begun yet
        { "18:10:00", "session live", {}, 0, "" },
        { "20:00:00", "fillers 10", {}, 0, "" }, // live is over; 20:00 has not begun at its own second
        { "20:10:00", "play", { "M1.mpg", "M2.mpg" }, 600, "Evening" },
        { "20:35:00", "play", { "Soap.mpg" }, 300, "" }, // the ad list, 300 s in
        { "20:45:00", "play", { "M2.mpg" }, 1100, "Evening" }, // 2700 s since the slot less 600 s of ads
        { "21:20:00", "fillers 10", {}, 0, "" }, // the movie list has run out
    };
    // At 18:10 live still runs, until 18:30. At 20:35 the break is 300 seconds old. At 21:20, 4800
    // seconds since the slot less 600 of ads make 4200, more than the list's 3600, so fillers
    // play.
    for (const Case& c : cases) {
        output.calls.clear();
        // Emptied so that a case cannot pass on the list another left on air.
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        schedule.TBFindWhattoStartWith(at(c.now));
        EXPECT_EQ(output.calls, QStringList({ c.call })) << c.now;
        if (!c.onAir.isEmpty()) {
            EXPECT_EQ(onAir(), c.onAir) << c.now;
        }
        EXPECT_EQ(Settings.run.PlayPosition, c.position) << c.now;
        EXPECT_EQ(schedule.CurrentScheduledList, c.scheduled) << c.now;
    }
}

TEST_F(TimeBasedScheduleTest, AdBreakRunningAtTheStartBringsTheMovieBackWhereTheBreakBegan)
{
    writeMovieList("Evening.ref", { 1000, 2600 });
    writeList("Break.ref", 600, true);
    writeDay({ { "20:00:00", "Evening.ref", "", 3600 }, { "20:30:00", "", "Break.ref", 0, 600 } });
    // A parked list left from before must not come back after this break, so the start removes it.
    TempDrives::writeFile(local("Pellior3/temp/tempplaylist.ref"), "old");
    schedule.TBFindWhattoStartWith(at("20:35:00"));
    EXPECT_FALSE(QFile::exists(local("Pellior3/temp/tempplaylist.ref")));
    EXPECT_TRUE(schedule.AdTrackActive);
    EXPECT_EQ(schedule.ResumeAfterAds, "Evening.ref");
    schedule.ContinueWhatever();
    // The list had played 1800 s when the break began at 20:30.
    EXPECT_EQ(onAir(), QStringList({ "M2.mpg" }));
    // 1800 seconds less the 1000 of M1, which is dropped, leave 800 in M2. The five minutes of ads
    // already gone by do not count as list time.
    EXPECT_EQ(Settings.run.PlayPosition, 800);
    EXPECT_EQ(schedule.CurrentScheduledList, "Evening");
}

TEST_F(TimeBasedScheduleTest, MidnightReadsTheNewDaysFileAndAContinuedListIsNotRestarted)
{
    writeMovieList("Late.ref", { 600 });
    writeDay({ { "23:55:00", "Late.ref", "" } });
    // Tomorrow starts as a copy of today's slots, so its 23:55 slot (287) has to be cleared and
    // the first two are set.
    QList<DayScheduleSlot> tomorrow = DayFile::read(SchedulePaths::dayFile(Today));
    // CONT: marks a list that goes on from the day before, so reaching midnight fires no new play;
    // the plain name at 00:05 starts the list afresh.
    tomorrow[0].MovieTrack = "CONT:Late.ref";
    tomorrow[0].AdTrack.clear();
    tomorrow[287].MovieTrack.clear();
    tomorrow[1].MovieTrack = "Late.ref";
    DayFile::write(SchedulePaths::dayFile(Today.addDays(1)), tomorrow);

    schedule.start("23:55:00");
    schedule.tick("23:55:00", at("23:55:00"));
    schedule.tick("23:59:59", at("23:59:59"));
    EXPECT_EQ(output.calls, QStringList({ "play" }));
    const QDate next = Today.addDays(1);
    schedule.tick("00:00:00", QDateTime(next, QTime(0, 0)));
    EXPECT_EQ(output.calls, QStringList({ "play" }));
    schedule.tick("00:05:00", QDateTime(next, QTime(0, 5)));
    EXPECT_EQ(output.calls, QStringList({ "play", "play" }));
    // Both slots of the new day are logged, the continued one too, under the new date.
    EXPECT_EQ(TextFile::readLines("C:\\Pellior3\\PlayLogs\\18Dec2026.tyl").size(), 2);
}

TEST_F(TimeBasedScheduleTest, LiveMinutesEndOnlyTheLiveSlotTheyCount)
{
    writeMovieList("News.ref", { 600 });
    writeList("Break.ref", 60, true);
    writeDay({ { "18:00:00", "LIVE+", "", 330 }, { "18:05:00", "", "Break.ref", 0, 60 },
        { "19:00:00", "LIVE+", "", 60 }, { "19:05:00", "News.ref", "" } });
    schedule.start("18:00:00");
    schedule.tick("18:00:00", at("18:00:00"));
    // 330 seconds are 5.5 minutes, so five ticks leave live running and the sixth ends it.
    EXPECT_EQ(schedule.LiveMinutes, 5.5);
    for (int minute = 0; minute < 5; ++minute)
        schedule.liveMinuteTick();
    schedule.tick("18:05:00", at("18:05:00")); // ads during live
    // Live is noted as what to return to. Its minutes run on during the ads, so the end of the
    // break finds live over and goes to fillers.
    EXPECT_EQ(schedule.ResumeAfterAds, "LIVE+");
    output.calls.clear();
    schedule.liveMinuteTick(); // the sixth minute ends live while the ads run
    EXPECT_TRUE(output.calls.isEmpty());
    schedule.ContinueWhatever();
    EXPECT_EQ(output.calls, QStringList({ "fillers 10" }));

    // A movie slot replaces a live slot: the live count no longer ends anything.
    schedule.tick("19:00:00", at("19:00:00"));
    schedule.tick("19:05:00", at("19:05:00"));
    output.calls.clear();
    // The 19:00 live slot had 60 seconds, so one tick would have ended it; now the tick must leave
    // the movie alone.
    schedule.liveMinuteTick();
    EXPECT_TRUE(output.calls.isEmpty());
    EXPECT_TRUE(schedule.MovieTrackActive);
}

TEST_F(TimeBasedScheduleTest, NonStopAdListSkipsWizardSlotsUntilAPlainAdSlot)
{
    writeMovieList("Evening.ref", { 3600 });
    writeList("Break.ref", 60, true);
    writeList("Spot.ref", 30, true);
    writeDay({ { "20:00:00", "Evening.ref", "" }, { "20:10:00", "", "NS:Break.ref" },
        { "20:20:00", "", "WIZ AD 202017" }, { "20:30:00", "", "Spot.ref" }, { "20:35:00", "", "Break.ref" },
        { "21:00:00", "LIVE+", "" } });
    schedule.start("20:00:00");
    schedule.tick("20:00:00", at("20:00:00"));
    // The ad slots in between are not counted as the next scheduled list.
    EXPECT_EQ(schedule.NextScheduledList, "LIVE"); // a coming live slot
    EXPECT_EQ(schedule.NextScheduledTime, "21:00:00");
    schedule.tick("20:10:00", at("20:10:00"));
    EXPECT_TRUE(schedule.AdNonStop);
    EXPECT_EQ(onAir(), QStringList({ "Soap.mpg" }));
    output.calls.clear();
    schedule.tick("20:20:00", at("20:20:00"));
    EXPECT_TRUE(output.calls.isEmpty()); // the wizard slot is skipped
    // A plain ad slot ends the non-stop hold: the flag drops and the Spot list is played.
    schedule.tick("20:30:00", at("20:30:00"));
    EXPECT_FALSE(schedule.AdNonStop);
    EXPECT_EQ(output.calls, QStringList({ "ads 30", "play" }));
    // Two ad slots in a row: the list parked by the first comes back after the second.
    schedule.tick("20:35:00", at("20:35:00"));
    EXPECT_EQ(schedule.ResumeAfterAds, "Evening.ref");
    schedule.ContinueWhatever();
    EXPECT_EQ(onAir(), QStringList({ "M1.mpg" }));
    EXPECT_TRUE(schedule.MovieTrackActive);
}

// A day file too short to hold a slot is damaged: the start in time-based
// mode makes the day empty as for a missing file, and keeps what it replaced
// beside it (a second damaged file beside the first copy), logged with its path.
TEST_F(TimeBasedScheduleTest, ADamagedDayFileIsKeptBesideTheEmptyDayThatReplacesIt)
{
    const QString day = "Pellior3/playlists/MV-17-12-2026.ref";
    const LoggedLines log;
    // The first file is 11 bytes and the second 700, both shorter than one slot record. Two rounds
    // are needed to show that the second copy takes a new name and leaves the first as it was.
    for (const QByteArray& damaged : { QByteArray("damaged day"), QByteArray(700, '\x01') }) {
        TempDrives::writeFile(local(day), damaged);
        schedule.TBFindWhattoStartWith(at("08:00:00"));
        EXPECT_EQ(DayFile::read(SchedulePaths::dayFile(Today)).size(), DayFile::RecordsADay);
    }
    EXPECT_EQ(bytes(day + ".damaged"), "damaged day");
    EXPECT_EQ(bytes(day + ".damaged2"), QByteArray(700, '\x01'));
    EXPECT_EQ(log.with(SchedulePaths::dayFile(Today)).size(), 2) << log.all().join('\n').toStdString();
}
