// The time-based session on the operator window with the output window
// loaded on the recording player: Start Play, the clock, the end of a list
// and Stop.
#include "schedule/TimeBasedSession.h"

#include "ScheduleFixture.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "playlist/OutputWindow.h"
#include "platform/MessageSink.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "schedule/ScheduleOnAir.h"
#include "support/DoublePlayers.h"
#include "support/LoggedLines.h"
#include "support/MediaClip.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

const QDate Today(2026, 12, 17);

// Timers are called by hand, so a test can move to any second at once. The day and list files must
// be written before Start Play, which reads them to find what to play.
class TimeBasedSessionTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        // The base goes first, because it begins by resetting shared state; the values and the
        // output registration set here come after that.
        ScheduleTest::SetUp();
        App.ScaleX = App.ScaleY = 1;
        registerOutputWindow();
        // The session asks this for the system time, so changing `now` moves its clock at the next
        // timer call.
        session().systemTime = [this] { return now; };
        window().Check1->setChecked(true);
    }
    void TearDown() override
    {
        // The window is unloaded first, before the links it works through are reset. The player
        // factory and options, which the real-player test changes, are put back for the next test.
        frmMovieData::unload();
        OutputWindows::setFactory({});
        useDoublePlayers();
        MpvPlayer::setGlobalOptions({});
        ScheduleTest::TearDown();
        Links::resetAll();
    }

    static TimeBasedSession& session()
    {
        // The cast is to a reference, so a link of another type throws instead of giving null.
        return dynamic_cast<ScheduleOnAir&>(Links::get<ScheduleLink>()).session();
    }
    frmMovieData& window() { return frmMovieData::load(); }
    // Holds only while the output window is open and its player is the double; the cast is
    // unchecked, so the test with the real player uses a dynamic_cast of its own.
    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }

    // A day with `movie` at 20:00 (900 s) and `ad` at 20:15 (60 s).
    void writeDay(const QString& movie, const QString& ad)
    {
        QList<DayScheduleSlot> day;
        for (int n = 0; n < DayFile::SlotsADay; ++n) {
            DayScheduleSlot slot;
            slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString("HH:mm:ss");
            if (slot.SlotTime == "20:00:00") {
                slot.MovieTrack = movie;
                slot.MovDur = 900;
            } else if (slot.SlotTime == "20:15:00") {
                slot.AdTrack = ad;
                slot.AdDurn = 60;
            }
            day << slot;
        }
        day << DayScheduleSlot {};
        DayFile::write(SchedulePaths::dayFile(Today), day);
    }
    void writeEvening()
    {
        PlaylistEntry alpha, beta;
        alpha.Time = beta.Time = "12:00:00";
        alpha.File = "Alpha.mpg";
        beta.File = "Beta.mpg";
        alpha.Duration = 600;
        beta.Duration = 300;
        alpha.To = 600;
        beta.To = 300;
        alpha.CAT = beta.CAT = 1;
        PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\Evening.ref", { alpha, beta });
    }

    QDateTime now { Today, QTime(20, 12, 0) };
};

}

TEST_F(TimeBasedSessionTest, StartPlayPlaysTheRightEntryFromTheRightSecond)
{
    writeEvening();
    writeDay("Evening.ref", "");
    window().cmdStartPlaylist_Click();
    ASSERT_NE(window().outputWindow(), nullptr);
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Beta.mpg");
    // 20:12 is 720 seconds into the slot: Alpha's 600 are over and Beta is 120 in.
    EXPECT_EQ(output().main().from, 120);
    EXPECT_TRUE(session().tmrTimebasedPlayout->isActive());
    EXPECT_EQ(window().lblTBTime->text(), "17/12/2026 20:12:00");
    EXPECT_EQ(Links::call(&ScheduleLink::CurrentScheduledList), "Evening");
}

TEST_F(TimeBasedSessionTest, AdSlotParksTheListAndTheEndOfTheBreakBringsItBack)
{
    writeEvening();
    writeList("Break.ref", 60, true);
    writeDay("Evening.ref", "Break.ref");
    Settings.nowNext.BackInSecsMargin = 10;
    window().cmdStartPlaylist_Click();
    now = QDateTime(Today, QTime(20, 14, 59));
    // The clock is put one second before the slot, so the timer call below covers just the step to
    // 20:15:00.
    session().clock.setFrom(now.time());
    now = now.addSecs(1);
    session().tmrTimebasedPlayout_Timer();
    EXPECT_EQ(output().main().source, "C:\\Media\\Ads\\Soap.mpg");
    EXPECT_TRUE(session().tmrBackIn->isActive());
    EXPECT_EQ(session().backIn.BackInCountdown, 47);

    // Sent by hand in place of a real end of media; the movie list returns without any further
    // timer call.
    emit output().MediaEnded(); // the ad list ends: the engine hands over
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Beta.mpg");
    EXPECT_TRUE(session().schedule.MovieTrackActive);
}

TEST_F(TimeBasedSessionTest, NothingScheduledStartsFillersAndTheOverlaysComeBackLater)
{
    writeDay("", "");
    window().cmdStartPlaylist_Click();
    frmPlay* output = frmPlay::loaded();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(session().schedule.MovieTrackActive || session().schedule.AdTrackActive);
    EXPECT_TRUE(output->tmrGapToShowControls->isActive());
    EXPECT_EQ(output->tmrGapToShowControls->interval(), 2000);
}

TEST_F(TimeBasedSessionTest, StopEndsEveryTimerAndNothingActsWithoutTheOutput)
{
    writeDay("LIVE+", "");
    // Starting a second early lets the live slot be fired by a tick, which also starts its minute
    // timer.
    now = QDateTime(Today, QTime(19, 59, 59));
    window().cmdStartPlaylist_Click();
    now = now.addSecs(1);
    session().tmrTimebasedPlayout_Timer();
    EXPECT_TRUE(session().tmrLiveinTB->isActive());
    // No ad break runs here, so the back-in timer is armed by hand to give Stop a third timer to
    // end.
    session().armBackIn(0, 5);
    window().cmdStopSession_Click();
    EXPECT_EQ(window().outputWindow(), nullptr);
    EXPECT_FALSE(session().tmrTimebasedPlayout->isActive());
    EXPECT_FALSE(session().tmrLiveinTB->isActive());
    EXPECT_FALSE(session().tmrBackIn->isActive());
    // Timer handlers called after Stop, as a late timeout might, must find no output and not open
    // one.
    session().tmrBackIn_Timer();
    session().tmrLiveinTB_Timer();
    EXPECT_EQ(window().outputWindow(), nullptr);
}

TEST_F(TimeBasedSessionTest, RealPlayerStartsTheRightEntryFromTheRightSecond)
{
    // Clips of 3 and 8 seconds are made so that the start falls inside the second one. They must
    // exist before Start Play, as the real player opens the files.
    for (auto [name, seconds] : { std::pair { "Alpha.mp4", 3 }, std::pair { "Beta.mp4", 8 } })
        ASSERT_TRUE(makeClip(local(QString("Media/Movies/") + name), { .seconds = double(seconds), .tone = false }));
    PlaylistEntry alpha, beta;
    alpha.Time = beta.Time = "12:00:00";
    alpha.File = "Alpha.mp4";
    beta.File = "Beta.mp4";
    alpha.Duration = alpha.To = 3;
    beta.Duration = beta.To = 8;
    alpha.CAT = beta.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\playlists\\movies\\Evening.ref", { alpha, beta });
    writeDay("Evening.ref", "");
    App.VideoFrameWidth = 160;
    App.VideoFrameHeight = 120;
    // This is mpv's null audio output, so the test needs no sound device.
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    // Set before Start Play, which creates the output window with its player.
    Players::setFactory([](QObject* parent) -> Cadmer* { return new CadmerPlayer(parent); });
    now = QDateTime(Today, QTime(20, 0, 5)); // five seconds into the slot: two into Beta

    window().cmdStartPlaylist_Click();
    auto* player = dynamic_cast<CadmerPlayer*>(window().outputWindow()->Cadmer1());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->waitForMainFrame(5000));
    EXPECT_TRUE(player->MediaInfo().contains("Beta.mp4")) << player->MediaInfo().toStdString();
    // The range of 1.9 to 4 allows for a frame just before the 2 seconds asked for and for
    // playback that runs on until the check.
    EXPECT_GE(player->Position(), 1.9);
    EXPECT_LT(player->Position(), 4);
    window().cmdStopSession_Click();
}

TEST_F(TimeBasedSessionTest, ClockLabelClickSetsTheClockAgainAndCompressButtonTogglesItsCaption)
{
    writeDay("", "");
    window().cmdStartPlaylist_Click();
    session().clock.setFrom(QTime(20, 10, 0)); // a minute behind
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window().lblTBTime, &release);
    EXPECT_EQ(session().clock.text(), "20:12:00");
    EXPECT_EQ(window().lblTBTime->text(), "17/12/2026 20:12:00");

    auto* compress = window().findChild<QPushButton*>("cmdCompressVideo");
    ASSERT_NE(compress, nullptr);
    EXPECT_EQ(compress->text(), "Compress");
    compress->click();
    EXPECT_EQ(compress->text(), "Expand");
    compress->click();
    EXPECT_EQ(compress->text(), "Compress");
}

// A hold of the whole machine: the next tick shows the system clock's time,
// the slot passed meanwhile starts then, and the log and the operator hear
// how late it is.
TEST_F(TimeBasedSessionTest, AfterAHoldTheClockIsRightAndTheLateSlotIsTold)
{
    writeEvening();
    writeList("Break.ref", 60, true);
    writeDay("Evening.ref", "Break.ref");
    now = QDateTime(Today, QTime(20, 14, 58));
    window().cmdStartPlaylist_Click();
    // Capture begins after Start Play, so that the log and messages below come from the ticks
    // alone.
    const LoggedLines log;
    MessageSink::clear();
    now = now.addSecs(1);
    session().tmrTimebasedPlayout_Timer();
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Beta.mpg");

    // The jump is from 20:14:59 to 20:16:00, past the 20:15 slot, whose ads start 60 seconds after
    // their time.
    now = QDateTime(Today, QTime(20, 16, 0));
    session().tmrTimebasedPlayout_Timer();
    EXPECT_EQ(window().lblTBTime->text(), "17/12/2026 20:16:00");
    EXPECT_EQ(output().main().source, "C:\\Media\\Ads\\Soap.mpg");
    const QString told = "The schedule's slot of 20:15:00 started 60 seconds late, at 20:16:00.";
    EXPECT_EQ(MessageSink::shown(), QStringList { told });
    EXPECT_EQ(log.with(told).size(), 1);

    now = now.addSecs(1);
    session().tmrTimebasedPlayout_Timer();
    EXPECT_EQ(session().clock.text(), "20:16:01");
    // The next ordinary tick adds no message: lateness is told once.
    EXPECT_EQ(MessageSink::shown().size(), 1);
}
