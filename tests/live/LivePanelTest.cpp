// The live panel of the operator window.
#include "live/LivePanel.h"

#include "LiveFixture.h"
#include "engine/PlayoutQueue.h"
#include "live/frmTV.h"
#include "platform/SharedHelpers.h"
#include "ui/FolderList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class LivePanelTest : public LiveFixture {
public:
    struct States {
        bool load, play, stop;
        bool operator==(const States&) const = default;
    };

protected:
    LivePanelTest()
    {
        for (const char* clip :
            { "Media/Movies/Alpha.mpg", "Media/Movies/Beta.MPG", "Media/Movies/Gamma.avi" })
            writeFile(clip);
        window().MoreFFile = "C:\\Media\\Movies\\Alpha.mpg";
    }

    frmMovieData& window() { return operatorWindow(); }
    LivePanel& panel() { return *LivePanel::hosted(); }
    QPushButton* play() { return window().cmdPlayVideoDuringLive; }
    States states()
    {
        return { panel().cmdLoadVideoDuringLive->isEnabled(), play()->isEnabled(),
            panel().cmdStopVideoDuringLive->isEnabled() };
    }
};

void PrintTo(const LivePanelTest::States& s, std::ostream* os) { *os << s.load << s.play << s.stop; }

}

TEST_F(LivePanelTest, InputsTwoToFourStartInTurn)
{
    output();
    takeCalls();
    window().cmdStart[1]->click();
    EXPECT_TRUE(takeCalls().contains("SetChromaKey(5, 0, 0)"));
    EXPECT_FALSE(window().cmdStart[1]->isEnabled());
    EXPECT_TRUE(window().cmdStart[2]->isEnabled());
    EXPECT_FALSE(window().Line[1]->isHidden());
    window().cmdStart[2]->click();
    EXPECT_TRUE(takeCalls().contains("SetChromaKey(7, 0, 0)"));
    EXPECT_FALSE(window().cmdStart[2]->isEnabled());
    EXPECT_TRUE(window().cmdStart[3]->isEnabled());
    window().cmdStart[3]->click();
    EXPECT_TRUE(takeCalls().contains("SetChromaKey(9, 0, 0)"));
    EXPECT_FALSE(window().cmdStart[3]->isEnabled());
    EXPECT_FALSE(window().Line[3]->isHidden());
    EXPECT_EQ(Live.InputOnAir, (std::array<bool, 4> { false, true, true, true }));
}

TEST_F(LivePanelTest, WithNoOutputWindowTheButtonsChangeThePanelOnly)
{
    window().cmdStart[1]->click();
    EXPECT_TRUE(window().cmdStart[2]->isEnabled());
    EXPECT_FALSE(window().cmdStart[1]->isEnabled());
    panel().cmdLoadVideoDuringLive->click();
    play()->click();
    EXPECT_EQ(states(), (States { true, true, true }));
    EXPECT_EQ(Session.ClipOverLive, 0);
    panel().cmdStopVideoDuringLive->click();
    EXPECT_EQ(states(), (States { true, false, false }));
    EXPECT_EQ(Live.InputOnAir, (std::array<bool, 4> {}));
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_EQ(frmMovieData::loaded()->outputWindow(), nullptr);
}

TEST_F(LivePanelTest, StartOneGoesLiveAndMarksInputOne)
{
    Settings.live.InWidth = 720;
    Settings.live.InHeight = 576;
    window().cmdStart[0]->click();
    ASSERT_NE(window().outputWindow(), nullptr);
    EXPECT_FALSE(window().Line[0]->isHidden());
    auto* onAir = static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1());
    EXPECT_EQ(onAir->main().capture, "0;0;720;576;0");
    EXPECT_EQ(&LiveOutput::current()->player(), onAir);
}

TEST_F(LivePanelTest, ClipOverLiveFullFrameAndItsStop)
{
    output();
    takeCalls();
    EXPECT_EQ(states(), (States { true, false, false }));
    panel().cmdLoadVideoDuringLive->click();
    EXPECT_EQ(states(), (States { true, true, false }));
    EXPECT_EQ(panel().LiveClipPath, "C:\\Media\\Movies\\Alpha.mpg");
    play()->click();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Media\\Movies\\Alpha.mpg\", 0, 0, -1, 255, 0)",
            "SetLayerRect(11, 0, 0, 720, 576, 360, 576)", "Volume = 0" }));
    EXPECT_EQ(states(), (States { true, true, true }));
    EXPECT_EQ(Session.ClipOverLive, 1);
    EXPECT_TRUE(panel().Timer3Ad->isActive());
    EXPECT_TRUE(overlayCalls.isEmpty());
    EXPECT_FALSE(output().queue().breakOnAir()) << "a clip that is no ad makes no break";

    // The end of the clip on the output runs the same Stop.
    emit player().MediaEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)", "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)",
            "Volume = 100", "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)",
            "SetLayerRect(11, 0, 0, 720, 576, 0, 0)", "SetLayerAlpha(11, 0)" }));
    EXPECT_EQ(states(), (States { true, false, false }));
    EXPECT_EQ(Session.ClipOverLive, 0);
    EXPECT_FALSE(panel().Timer3Ad->isActive());

    // In native-resolution mode Stop gives the output its stored volume.
    App.NativeResolutionMode = 1;
    Settings.playout.DecklinkVol = 80;
    panel().cmdLoadVideoDuringLive->click();
    play()->click();
    takeCalls();
    panel().cmdStopVideoDuringLive->click();
    EXPECT_TRUE(takeCalls().contains("Volume = 80"));
}

TEST_F(LivePanelTest, SpotAdClipHidesTheOverlaysFirst)
{
    output();
    panel().cmdLoadVideoDuringLive->click();
    panel().LiveClipCategory = 11;
    play()->click();
    EXPECT_EQ(overlayCalls, QStringList({ "HideChannelLogozForAds", "HideCONTROLS" }));
    EXPECT_EQ(Live.ControlsHiddenDuringVideoPlayoutDuringLive, 1);
    EXPECT_TRUE(output().queue().breakOnAir());
    overlayCalls.clear();
    panel().cmdStopVideoDuringLive->click();
    EXPECT_FALSE(output().queue().breakOnAir());
    EXPECT_EQ(overlayCalls, QStringList({ "EnableLogos" }));
    EXPECT_TRUE(output().tmrGapToShowControls->isActive());
}

TEST_F(LivePanelTest, BrowsedClipAfterLoadIsWhatPlayPutsOnAir)
{
    output();
    panel().Dir1->setPath("C:\\Media\\Movies");
    ASSERT_EQ(panel().FileVideo->count(), 2); // *.mpg in any case
    auto pick = [this](const QString& name) {
        QListWidgetItem* item = panel().FileVideo->findItems(name, Qt::MatchExactly).first();
        panel().FileVideo->setCurrentItem(item);
        emit panel().FileVideo->itemDoubleClicked(item);
    };
    pick("Beta.MPG");
    panel().cmdLoadVideoDuringLive->click();
    EXPECT_EQ(panel().LiveClipPath, "C:\\Media\\Movies\\Alpha.mpg"); // a pick before Load is replaced
    pick("Beta.MPG");
    takeCalls();
    play()->click();
    EXPECT_EQ(takeCalls().first(), "SetMediaLayer(11, \"C:\\Media\\Movies\\Beta.MPG\", 0, 0, -1, 255, 0)");
}

TEST_F(LivePanelTest, PipClipPlaysTheLibrarySelectionInTheBox)
{
    Settings.positions.WLIVELEFT = 10;
    Settings.positions.WLIVETOP = 20;
    Settings.positions.WLIVEWIDTH = 240;
    Settings.positions.WLIVEHEIGHT = 180;
    output();
    panel().cmdLoadVideoDuringLive->click();
    panel().LiveClipPath = "C:\\Media\\Movies\\Beta.MPG";
    panel().chkADPIP->setChecked(true);
    takeCalls();
    play()->click();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Media\\Movies\\Alpha.mpg\", 0, 0, -1, 255, 0)",
            "SetLayerRect(11, 10, 20, 240, 180, 360, 288)" }));
    EXPECT_EQ(states(), (States { false, false, true }));
    EXPECT_EQ(Session.ClipOverLive, 0);
    // Unticking the box does not change what Stop ends.
    panel().chkADPIP->setChecked(false);
    panel().cmdStopVideoDuringLive->click();
    EXPECT_EQ(takeCalls(), QStringList({ "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)", "SetLayerAlpha(11, 0)" }));
    EXPECT_EQ(states(), (States { true, false, false }));
}

TEST_F(LivePanelTest, TheEndOfAPipClipIsNotTheEndOfTheMainSource)
{
    App.EditionNews = 0;
    App.EditionLive = 1;
    Settings.live.UseIPLive = 1;
    output();
    panel().cmdLoadVideoDuringLive->click();
    panel().chkADPIP->setChecked(true);
    play()->click();
    // The clip keeps its last frame in the box until Stop; the stream under it is not taken for lost.
    player().raiseMediaEnded(11);
    EXPECT_EQ(Live.StreamLost, 0);
    EXPECT_EQ(states(), (States { false, false, true }));
    emit player().MediaEnded();
    EXPECT_EQ(Live.StreamLost, 1);
}

TEST_F(LivePanelTest, PreviewButtonAndProgressBar)
{
    auto& preview = static_cast<CadmerDouble&>(*panel().Cadmer1Live());
    preview.setMediaDuration(37.6);
    window().SSTab1->setCurrentIndex(0);
    panel().LoadPreviewForLive();
    EXPECT_TRUE(panel().picPlayStop->isEnabled());
    EXPECT_DOUBLE_EQ(panel().ProgressStep, 5);
    EXPECT_EQ(Live.LiveClipKind, "");
    preview.takeCalls();
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(17, 5), QPointF(17, 5), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(17, 5), QPointF(17, 5), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(panel().picPlayStop, &press);
    QCoreApplication::sendEvent(panel().picPlayStop, &release);
    EXPECT_EQ(preview.takeCalls(),
        QStringList({ "Open(\"C:\\Media\\Movies\\Alpha.mpg\", 0, 0, 0)", "Volume = 0", "Play()" }));
    panel().picPlayStop_MouseUp(18);
    EXPECT_EQ(preview.takeCalls(), QStringList({ "Stop()" }));

    for (int tick = 0; tick < 40; ++tick)
        panel().Timer3Ad_Timer();
    EXPECT_EQ(panel().picProgressBar->width(), 200); // past the 185-pixel frame, which clips it
    panel().clipOff();
    EXPECT_EQ(panel().picProgressBar->width(), 0);
}

TEST_F(LivePanelTest, ExtendAddsTheTypedMinutes)
{
    struct Case {
        const char* minutesLeft;
        const char* typed;
        const char* after;
    };
    const Case cases[] = { { "12", "15", "27" }, { "12", "2.5", "14.5" }, { "12", "0", "12" },
        { "12", "-5", "12" }, { "12", "abc", "12" }, { "000", "3", "3" } };
    for (const Case& c : cases) {
        window().livePanels().setMinutesLeft(c.minutesLeft);
        QString typed = c.typed;
        ASSERT_TRUE(ReplyRoutes::runInput("EX", typed));
        EXPECT_EQ(window().livePanels().minutesLeft(), c.after) << c.typed;
    }
    panel().Command38->click();
    EXPECT_EQ(DialogHost::lastInput().caption, "Extend Time");
    EXPECT_EQ(DialogHost::lastInput().text, "Enter Time in Minutes to Extend Live or Blank By");
    EXPECT_EQ(DialogHost::lastInput().code, "EX");
}

TEST_F(LivePanelTest, SettingsButtonsOpenTheWindowForTheirInput)
{
    window().cmdInputSet[1]->click();
    auto* settings = Forms::find<frmTV>(frmTV::WindowName);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lblInputNumber->text(), "2");
    EXPECT_FALSE(settings->SSTab1->isTabVisible(1));
    // Pressed while the window is open: the input stays, the tab follows the button.
    window().cmdInputSet[0]->click();
    EXPECT_EQ(Forms::find<frmTV>(frmTV::WindowName), settings);
    EXPECT_EQ(settings->lblInputNumber->text(), "2");
    EXPECT_TRUE(settings->SSTab1->isTabVisible(1));
    Forms::unload(frmTV::WindowName);
    panel().cmdLiveSettings->click();
    settings = Forms::find<frmTV>(frmTV::WindowName);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lblInputNumber->text(), "1");
    EXPECT_FALSE(settings->SSTab1->isTabVisible(1)); // as the load sets it outside the news-pro edition
}
