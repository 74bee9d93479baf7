// Sessions one after another on the program as it goes on air: whatever a
// session leaves behind when it stops (a clip over live, a break with the
// overlays hidden, a monitor) does not hold up the next one, and the next
// one's first entry already plays in the configured video rectangle.
#include "ProgramFixture.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "live/LiveOutput.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "schedule/DaySchedulePanel.h"
#include "schedule/frmAdWizard.h"
#include "support/DoublePlayers.h"
#include "support/ServeUntil.h"
#include "core/Forms.h"
#include "ui/frmMonitor.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// The right half's top quarter of the 720 x 540 output.
const QRect VideoRectangle(360, 0, 360, 270);
const QRect LeftHalf(20, 300, 300, 200);
const QRect Logo1(600, 460, 40, 30);

class SessionsInARow : public ProgramFixture {
protected:
    void setVideoRectangle()
    {
        PositionSettings& p = Settings.positions;
        p.MOVIELEFT = qint16(VideoRectangle.x());
        p.MOVIETOP = qint16(VideoRectangle.y());
        p.MOVIEWIDTH = qint16(VideoRectangle.width());
        p.MOVIEHEIGHT = qint16(VideoRectangle.height());
    }
    // Logo 1, a red box at the foot, hidden during spot-ad breaks.
    void breakHiddenLogo()
    {
        QImage red(Logo1.size(), QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(data("red.bmp"), "BMP"));
        LogoSettings& s = Settings.logos;
        s.ShowLogo1 = 1;
        s.LogoName1 = "red.bmp";
        s.LogoLeft1 = qint16(Logo1.x());
        s.LogoTop1 = qint16(Logo1.y());
        s.LogoTrans1 = 255;
        s.LogoHide1ForBreaks = 1;
    }
    static int redPixels(const QImage& shown, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return count;
    }
    // The video's grey (0x20) in `area`: the clip's picture lies there.
    static int videoPixels(const QImage& shown, const QRect& area) { return brightPixels(shown, area, 16); }

    // The open Monitor's left meter leaves its rest while the session plays.
    bool monitorMeterMoves()
    {
        frmMonitor* monitor = frmMonitor::Loaded();
        return monitor && serveUntil([&] {
            monitor->Timer1_Timer();
            return monitor->picVUBARDL->height() < monitor->MeterHeight;
        });
    }

    // Session 1 ends in a timed ad over live: Start Play, the Monitor, Start
    // Live, the live ad list's ad on the clip layer (the overlays hidden for
    // it), Stop.
    void sessionEndingInALiveAdBreak()
    {
        queue({ { "First.mp4", 4 } });
        startPlay();
        operatorWindow().cmdMonitor_Click();
        ASSERT_NE(frmMonitor::Loaded(), nullptr);
        operatorWindow().cmdStartLive_Click();
        reshowOverlays();
        LiveOutput* live = LiveOutput::current();
        ASSERT_NE(live, nullptr);
        place({ "LiveAd.mp4", 4, true });
        live->lstAds4Live << QStringLiteral("LiveAd.mp4");
        live->tmrAds4Live_Timer();
        live->tmrJustAsecBeforeIstartAds_Timer();
        ASSERT_EQ(Session.ClipOverLive, 1);
        ASSERT_EQ(Session.OverlaysHidden, 1);
        stop();
    }
};

}

TEST_F(SessionsInARow, TheFirstEntrySitsInTheVideoRectangle)
{
    setVideoRectangle();
    queue({ { "Alpha.mp4", 3 } });
    startPlay();
    const QImage shown = frame();
    EXPECT_GT(videoPixels(shown, VideoRectangle.adjusted(20, 20, -20, -20)), 20000) << "no video in the rectangle";
    EXPECT_EQ(videoPixels(shown, LeftHalf), 0) << "the first entry fills the frame";
}

TEST_F(SessionsInARow, AFillerBlockStartsInTheVideoRectangle)
{
    setVideoRectangle();
    App.MediaFilePattern = "*.mp4";
    place({ "Fill.mp4", 3 });
    const QString media = drives.drive('C') + "/Media/";
    ASSERT_TRUE(QFile::rename(media + "Movies/Fill.mp4", media + "Fillers/Fill.mp4"));
    PlaylistEntry block;
    block.Time = QStringLiteral("07/03/2026 10:00:00");
    block.File = QStringLiteral("FILLER");
    block.CAT = 10;
    block.Duration = 10;
    block.To = 10;
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\PlayList.Ref"), { block });
    operatorWindow().SHOWPLAYLIST();
    startPlay();
    ASSERT_TRUE(output()->queue().PLAYINGFILLER);
    const QImage shown = frame();
    EXPECT_GT(videoPixels(shown, VideoRectangle.adjusted(20, 20, -20, -20)), 20000) << "no filler in the rectangle";
    EXPECT_EQ(videoPixels(shown, LeftHalf), 0) << "the filler fills the frame";
}

// No capture card here: the recording player shows where input 1 was put.
TEST_F(SessionsInARow, LiveStartsInTheVideoRectangle)
{
    useDoublePlayers();
    setVideoRectangle();
    operatorWindow().cmdStartLive_Click();
    ASSERT_NE(output(), nullptr);
    auto& recorded = dynamic_cast<CadmerDouble&>(output()->Cadmer1());
    EXPECT_EQ(recorded.main().videoRect, VideoRectangle);
}

TEST_F(SessionsInARow, AStopDuringAClipOverLiveLeavesTheNextQueueMoving)
{
    sessionEndingInALiveAdBreak();
    EXPECT_EQ(Session.ClipOverLive, 0);

    queue({ { "A.mp4", 2 }, { "B.mp4", 2 }, { "C.mp4", 2 } });
    startPlay();
    EXPECT_TRUE(serveUntil([&] { return queued() <= 2; })) << "the queue does not pop";
}

// A break at the start of the next session: its second ad hides the overlays.
TEST_F(SessionsInARow, AStopDuringABreakLeavesTheNextSessionsOverlaysToHide)
{
    sessionEndingInALiveAdBreak();
    queue({ { "Spot1.mp4", 2, true }, { "Spot2.mp4", 2, true }, { "A.mp4", 2 } });
    startPlay();
    EXPECT_EQ(Session.OverlaysHidden, 0) << "the last session's hiding holds";
    ASSERT_TRUE(serveUntil([&] { return queued() == 2; }));
    EXPECT_EQ(Session.OverlaysHidden, 1);
}

// The refresh that each media start makes leaves a break's hidden logos hidden.
TEST_F(SessionsInARow, ABreakHidesTheLogosMeantToHide)
{
    breakHiddenLogo();
    queue({ { "Alpha.mp4", 2 }, { "Spot.mp4", 3, true }, { "Beta.mp4", 2 } });
    startPlay();
    EXPECT_GT(redPixels(frame(), Logo1), 1000) << "logo 1 is not on air";
    ASSERT_TRUE(serveUntil([&] { return queued() == 2; }));
    ASSERT_TRUE(serveUntil([&] { return output()->queue().PLAYINGSPOTADSCURRENTLY && player().Position() > 0.5; }));
    EXPECT_EQ(redPixels(frame(), Logo1), 0) << "logo 1 stays up over the spot ad";
}

TEST_F(SessionsInARow, TheMonitorGoesWithItsSessionAndTheNextOneFeedsItsMeter)
{
    queue({ { "A.mp4", 4 } });
    startPlay();
    operatorWindow().cmdMonitor_Click();
    ASSERT_NE(frmMonitor::Loaded(), nullptr);
    stop();
    EXPECT_EQ(frmMonitor::Loaded(), nullptr) << "Stop leaves the monitor open";

    queue({ { "B.mp4", 4 } });
    startPlay();
    operatorWindow().cmdMonitor_Click();
    EXPECT_TRUE(monitorMeterMoves()) << "the meter does not move";
}

TEST_F(SessionsInARow, AtTheScheduleClocksMidnightTheDaysSaveRests)
{
    frmMovieData& window = operatorWindow();
    DaySchedulePanel* panel = DaySchedulePanel::find();
    ASSERT_NE(panel, nullptr);
    QPushButton* save = panel->Command41;
    save->setEnabled(true);
    window.lblTBTime->setText("25/12/2026 00:00:01");
    window.Timer2_Timer();
    EXPECT_TRUE(save->isEnabled());
    window.lblTBTime->setText("25/12/2026 00:00:00");
    window.Timer2_Timer();
    EXPECT_FALSE(save->isEnabled());
}

// The whole road: a session that ends in a break over live with the Monitor
// open, then one with a video rectangle that opens with a spot-ad break (its
// second ad is the first to hide the overlays: nothing is on air before the
// first starts), and the Ad Wizard opened and left.
TEST_F(SessionsInARow, TwoSessionsInARow)
{
    breakHiddenLogo();
    sessionEndingInALiveAdBreak();

    setVideoRectangle();
    write("BreakingNews.txt", "Late news\r\n");
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\frame0001.png";
    Settings.news.BnewsAutoStart = 1;
    queue({ { "Spot1.mp4", 3, true }, { "Spot2.mp4", 3, true }, { "Beta.mp4", 3 } });
    startPlay();
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 1);
    const QImage shown = frame();
    EXPECT_GT(videoPixels(shown, VideoRectangle.adjusted(20, 20, -20, -20)), 20000) << "no video in the rectangle";
    EXPECT_EQ(videoPixels(shown, LeftHalf), 0) << "the first entry fills the frame";
    EXPECT_EQ(redPixels(shown, Logo1), 0) << "logo 1 is up over the spot ad";

    operatorWindow().cmdMonitor_Click();
    EXPECT_TRUE(monitorMeterMoves()) << "the meter does not move";

    ASSERT_TRUE(serveUntil([&] { return queued() == 2; })) << "the queue does not pop";
    ASSERT_TRUE(serveUntil([&] { return player().Position() > 0.5; }));
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 0) << "the break leaves the overlays up";
    EXPECT_EQ(redPixels(frame(), Logo1), 0) << "logo 1 is up over the second spot ad";
    ASSERT_TRUE(serveUntil([&] { return queued() == 1 && player().Position() > 1; }));
    EXPECT_GT(redPixels(frame(), Logo1), 1000) << "logo 1 is not back after the break";

    operatorWindow().Command20->click();
    auto* wizard = Forms::find<frmAdWizard>("frmAdWizard");
    ASSERT_NE(wizard, nullptr);
    wizard->cmdExit->click();
    const QString today = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_FALSE(QFile::exists(data("playlists/MV-" + today + ".ref"))) << "the Ad Wizard wrote the day";
}


// Stop while the output's load lets events run (its clock skin loads in steps).
TEST_F(SessionsInARow, AStopDuringTheOutputsLoadEndsTheSessionAfterIt)
{
    write("skins/timebox/timebox.swf", QByteArray::fromHex("465753061800000070000f3c00002580001901004000000000"));
    queue({ { "Alpha.mp4", 3 } });
    frmMovieData& window = operatorWindow();
    window.Check1->setChecked(true);
    // Pressed at the first chance once the output window is there.
    std::function<void()> pressStop = [&] {
        if (window.outputWindow()) window.cmdStopSession_Click();
        else QTimer::singleShot(0, &window, pressStop);
    };
    QTimer::singleShot(0, &window, pressStop);
    window.cmdStartPlaylist_Click();
    EXPECT_EQ(output(), nullptr);
    EXPECT_FALSE(Session.SessionRunning);
}
