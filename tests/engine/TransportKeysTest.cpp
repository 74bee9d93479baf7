// The operator window's transport buttons and the output window's operator
// keys on the recording player: each button's key, what reaches the player,
// and the guard that holds keys back until the scroll band has started.
#include "core/Forms.h"
#include "engine/FeedsLink.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"
#include "support/LinkFakes.h"
#include "ui/frmMonitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class TelephoneLine : public FakeFeedsLink {
public:
    explicit TelephoneLine(QStringList& log)
        : m_log(log)
    {
    }
    void TapiStart() override { m_log << "TapiStart"; }
    void OffTheLine() override { m_log << "OffTheLine"; }

private:
    QStringList& m_log;
};

class TransportKeysTest : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        Links::resetAll();
        Links::install<FeedsLink>(std::make_unique<TelephoneLine>(line));
        App.ScaleX = App.ScaleY = 1;
        registerOutputWindow();
        QList<PlaylistEntry> entries;
        for (const char* file : { "Alpha.mpg", "Beta.MPG", "Gamma.avi" })
            entries.append({ "07/03/2026 10:00:00", file, 60, 1, 0, 0, 0, 0, 61, "", "" });
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
        window().SHOWPLAYLIST();
    }
    void TearDown() override
    {
        OperatorWindowTest::TearDown();
        if (frmMonitor* monitor = frmMonitor::Loaded()) delete monitor;
        Forms::unloadAll();
        OutputWindows::setFactory({});
        Links::resetAll();
    }

    frmMovieData& startSession(bool firstOutput)
    {
        frmMovieData& w = window();
        w.Check1->setChecked(firstOutput);
        w.cmdStartPlaylist_Click();
        EXPECT_NE(w.outputWindow(), nullptr);
        output().takeCalls();
        return w;
    }
    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }
    frmPlay& play() { return *frmPlay::loaded(); }

    QStringList line;
};

}

TEST_F(TransportKeysTest, EachButtonPressesItsKeyAndTheGuardHoldsKeysUntilTheBandStarts)
{
    struct Case {
        const char* button;
        QStringList calls; // on the player, after the press
        QString caption; // of the button afterwards
        QString timeCount = "50"; // seconds on air, as the output counts them
    };
    const QList<Case> cases {
        { "cmdPause", { "Stop()" }, "Resume" },
        { "cmdPause", { "Play()" }, "Pause" },
        { "cmdRewind1", { "Position = 35" }, "Rewind", "35" },
        { "cmdForward", { "Position = 65" }, "Forward", "65" },
        { "cmdConnectRemote", {}, "Disconnect" },
        { "cmdConnectRemote", {}, "Connect" },
    };
    for (const bool held : { true, false }) {
        SCOPED_TRACE(held ? "band not started" : "band started");
        Settings.scroll.ShowCrawlers = 1;
        frmMovieData& w = startSession(true);
        play().queue().SCROLLS_ALREADY_INITED = play().queue().ScrollStartDone = !held;
        line.clear();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            output().setPosition(50);
            play().lblTimeCount->setText("50");
            output().takeCalls();
            w.findChild<QPushButton*>(c.button)->click();
            EXPECT_EQ(output().calls(), held ? QStringList {} : c.calls);
            EXPECT_EQ(w.findChild<QPushButton*>(c.button)->text(), c.caption);
            EXPECT_EQ(play().lblTimeCount->text(), held ? "50" : c.timeCount);
        }
        EXPECT_EQ(w.FilmPaused, 0);
        EXPECT_EQ(line, held ? QStringList() : QStringList({ "TapiStart", "OffTheLine" }));

        // Next pops the queue and plays the second entry.
        w.cmdNextVideo->click();
        EXPECT_EQ(
            output().main().source, held ? "C:\\Media\\Movies\\Alpha.mpg" : "C:\\Media\\Movies\\Beta.MPG");
        EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), held ? 3 : 2);
        w.cmdStopSession_Click();
        frmMovieData::unload();
        Settings.scroll.ShowCrawlers = 0;
    }
}

TEST_F(TransportKeysTest, KeysOnTheOutputWindowFollowTheSameTable)
{
    Settings.scroll.ShowCrawlers = 1;
    startSession(true);
    // A filler, an ad or a category-9 entry lets the keys through before the band starts.
    play().queue().PLAYINGSPOTADSCURRENTLY = true;
    auto press = [&](int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(&play(), &event);
    };
    press(Qt::Key_P, Qt::ShiftModifier);
    press(Qt::Key_Space);
    EXPECT_EQ(output().takeCalls(), (QStringList { "Stop()", "Play()" }));

    // F8 ends a running blank or live slot early: the slot left the queue as it
    // began, so the queue keeps its entries and its first one plays; with no
    // slot running F8 ends the entry on air and pops the queue.
    play().tmrBLANKorLIVE->start();
    press(Qt::Key_F8);
    EXPECT_FALSE(play().tmrBLANKorLIVE->isActive());
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 3);
    press(Qt::Key_F8);
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 2);
    output().takeCalls();

    // F12 skips the resume position once per output session.
    Settings.run.PlayPosition = 10;
    press(Qt::Key_F12);
    press(Qt::Key_F12);
    EXPECT_EQ(Settings.run.PlayPosition, 190);
    // F2-F4 do nothing.
    for (int key : { Qt::Key_F2, Qt::Key_F3, Qt::Key_F4 })
        press(key);
    EXPECT_TRUE(output().takeCalls().isEmpty());

    // L opens the positioning screen only over the operator's own screen.
    press(Qt::Key_L);
    EXPECT_NE(Forms::find<QWidget>("frmPositioning2007"), nullptr);

    // X stops the session even while the guard holds the rest back.
    play().queue().PLAYINGSPOTADSCURRENTLY = false;
    press(Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(window().outputWindow(), nullptr);
    EXPECT_FALSE(Session.SessionRunning);
}

TEST_F(TransportKeysTest, MonitorStreamAndAspect)
{
    frmMovieData& w = window();
    w.cmdStream->setEnabled(true);
    w.cmdStream->click();
    EXPECT_EQ(MessageSink::shown().last(), "Start the Channel and then try again");
    EXPECT_EQ(Forms::find<QWidget>("frmTessalyLogin"), nullptr);

    startSession(false);
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    Settings.positions.MOVIELEFT = 0;
    Settings.positions.MOVIETOP = 0;
    Settings.positions.MOVIEWIDTH = 1920;
    Settings.positions.MOVIEHEIGHT = 1080;
    w.SetAspectRatio();
    EXPECT_DOUBLE_EQ(w.FrameAspectRatio, 1920.0 / 1080.0);
    EXPECT_EQ(output().takeCalls(), QStringList { "SetVideoRect(0, 0, 1920, 1080)" });
    w.cmdMonitor->setEnabled(true);
    w.cmdMonitor->click();
    ASSERT_FALSE(output().calls().isEmpty());
    EXPECT_TRUE(output().calls().last().startsWith("SetMonitorWindow(0, "))
        << output().calls().last().toStdString();
    // L does nothing while the output runs beside the operator's screen.
    play().queue().ScrollStartDone = true;
    play().Form_KeyDown('L', 0);
    EXPECT_EQ(Forms::find<QWidget>("frmPositioning2007"), nullptr);
    w.cmdStopSession_Click();
}
