// The operator window's on-air buttons on the real player: a three-entry
// playlist started from the window, Next putting the second entry on air,
// Pause and Resume stopping and restarting it.
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/QueueFile.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/Players.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"
#include "support/DoublePlayers.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

// Serves events for the whole time, as the condition never holds; a plain sleep would hold up the
// window's timers.
void serveFor(int ms)
{
    serveUntil([] { return false; }, ms);
}

class TransportEndToEnd : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        Links::resetAll();
        App.ScaleX = App.ScaleY = 0.2;
        App.VideoFrameWidth = 160;
        App.VideoFrameHeight = 120;
        registerOutputWindow();
    }
    // The factories are shared by the whole test program, so the output window factory set here
    // and the player factory the test clears are both put back for the tests that follow.
    void TearDown() override
    {
        OperatorWindowTest::TearDown();
        OutputWindows::setFactory({});
        useDoublePlayers();
        Links::resetAll();
    }
};

}

TEST_F(TransportEndToEnd, NextStartsTheSecondEntryAndPauseStopsAndRestartsIt)
{
    QList<PlaylistEntry> entries;
    for (const char* clip : { "one.mp4", "two.mp4", "three.mp4" }) {
        ASSERT_TRUE(makeClip(local(QString("Media/Movies/") + clip), { .seconds = 6, .tone = false }));
        entries.append({ "07/03/2026 10:00:00", clip, 6, 1, 0, 0, 0, 0, 0, "", "" });
    }
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    frmMovieData& w = window();
    // The library preview stays the recording double; the output gets the real player.
    Players::setFactory({});
    w.Check1->setChecked(true);
    w.cmdStartPlaylist->click();
    ASSERT_NE(w.outputWindow(), nullptr);
    // The cast holds only because the player factory was emptied before the output window was
    // created.
    auto* player = static_cast<CadmerPlayer*>(w.outputWindow()->Cadmer1());
    ASSERT_TRUE(player->waitForMainFrame(5000)) << MessageSink::shown().join("|").toStdString();
    EXPECT_TRUE(player->MediaInfo().contains("one.mp4")) << player->MediaInfo().toStdString();

    // click() does nothing on a disabled button, so it is enabled by hand.
    w.cmdNextVideo->setEnabled(true);
    w.cmdNextVideo->click();
    ASSERT_TRUE(serveUntil([&] { return player->MediaInfo().contains("two.mp4"); }))
        << player->MediaInfo().toStdString();
    // Three entries less the first: the one on air stays at the top of the queue.
    EXPECT_EQ(QueueFile::count(QueueFile::currentPath()), 2);
    ASSERT_TRUE(serveUntil([&] { return player->Position() >= 0.5; }));

    // Pause holds the picture where it is; Resume plays on from there.
    w.cmdPause->setEnabled(true);
    w.cmdPause->click();
    EXPECT_EQ(w.cmdPause->text(), "Resume");
    // Gives the pause time to take hold before the position is read. A player still running would
    // then move on by about 0.6 s in the next wait, far beyond the 0.1 allowed.
    serveFor(200);
    const double paused = player->Position();
    serveFor(600);
    EXPECT_NEAR(player->Position(), paused, 0.1);
    w.cmdPause->click();
    EXPECT_EQ(w.cmdPause->text(), "Pause");
    // Reaching 0.4 s past the pause shows that the clip is moving again.
    ASSERT_TRUE(serveUntil([&] { return player->Position() >= paused + 0.4; })) << player->Position();
    EXPECT_TRUE(player->MediaInfo().contains("two.mp4"));
    w.cmdStopSession_Click();
}
