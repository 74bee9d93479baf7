// The frame around breaks: what HideCONTROLS and ShowCONTROLS do, in order,
// to the families on the recording links and to the player.
#include "overlays/OverlayFrame.h"

#include "BandFixture.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "support/LinkFakes.h"

namespace {

// Every family's calls in one list, in the order made.
QStringList journal;

class LiveJournal : public FakeLiveLink {
public:
    void HidePIP() override { journal << "HidePIP"; }
    void StartPIP() override { journal << "StartPIP"; }
};

// The tests set the answers in the fields. Only setBreakingNewsOnAir changes one of them;
// ShowBreakingNews is journalled and leaves onAir as it was.
class NewsJournal : public FakeNewsLink {
public:
    int onAir = 0, wanted = 0, line1Started = 0;
    void HideInfoLinesOnly() override { journal << "HideInfoLinesOnly"; }
    int BreakingNewsOnAir() override { return onAir; }
    void setBreakingNewsOnAir(int value) override { onAir = value; }
    int BreakingNewsWanted() override { return wanted; }
    void ShowBreakingNews(int show) override { journal << QString("ShowBreakingNews %1").arg(show); }
    int InfoLineStarted(int line) override { return line == 1 ? line1Started : 0; }
    void LoadNewsLines(int line) override { journal << QString("LoadNewsLines %1").arg(line); }
    void startFlashNewsTimer(int box) override { journal << QString("tmrFlashNews %1").arg(box); }
};

class OperatorJournal : public FakeOperatorLink {
public:
    int poll = 0, cricket = 0;
    // A toggle between 0 and -1, like the real button. The caller must ask ShockPoll_Visible
    // first, since a press while the poll is off would bring it up.
    void cmdSMSPoll_Click() override
    {
        poll = poll ? 0 : -1;
        journal << "cmdSMSPoll_Click";
    }
    int ShockPoll_Visible() override { return poll; }
    void setShockPoll_Visible(int value) override { poll = value; }
    int CricketButtonPressed() override { return cricket; }
    // Journals the request without changing cricket, so the button still counts as pressed after a
    // hide and the show can bring the scores back.
    void ShowHideCricketScores(int show) override
    {
        journal << QString("ShowHideCricketScores %1").arg(show);
    }
    void cmdStartStopInfoLines_Click() override { journal << "cmdStartStopInfoLines_Click"; }
};

class FeedsJournal : public FakeFeedsLink {
public:
    int scores = 0;
    int DirectScoresOnAir() override { return scores; }
};

// The families of the overlays not built yet, in place of the installed link.
class FamiliesJournal : public FakeOverlaysLink {
public:
    int weather = 0;
    void HideWatchingBar() override { journal << "HideWatchingBar"; }
    void HideChannelLogozForAds() override { journal << "HideChannelLogozForAds"; }
    void ShowTimeBoxNow() override { journal << "ShowTimeBoxNow"; }
    QWidget box;
    // The address of the box serves as a yes and null as a no.
    QWidget* WeatherBoxOnAir() override { return weather ? &box : nullptr; }
    // Flips the state at each press, so one press too many shows up as a wrong value in weather
    // and not just in the journal.
    void KeyForWeatherPressed() override
    {
        weather = weather ? 0 : 1;
        journal << "KeyForWeatherPressed";
    }
};

// Holds the real frame with a journal behind each family's link, and a scroll band with two ads so
// that the cut and the restart of an ad can be seen in the log.
class OverlayFrameTest : public BandFixture {
protected:
    OverlayFrameTest()
    {
        journal.clear();
        Links::install<LiveLink>(std::make_unique<LiveJournal>());
        news = install<NewsLink, NewsJournal>();
        operatorWindow = install<OperatorLink, OperatorJournal>();
        feeds = install<FeedsLink, FeedsJournal>();
        families = install<OverlaysLink, FamiliesJournal>();
        // The frame is taken from the window directly, because the overlay link now leads to the
        // journal.
        frame = OverlayFrame::of(window.get());
        // Record 2 plays; the band is ready.
        addTextAd("a.ad");
        addToGroup("a.ad");
        addTextAd("b.ad");
        addToGroup("b.ad");
        band->OpenScriptFile();
        cadmer->takeCalls();
        // HideCONTROLS does nothing while this is 1, so a value left by another test would make
        // the first hide empty.
        Session.OverlaysHidden = 0;
    }
    // Installs a journal and returns a pointer to it for setting answers. The pointer is taken
    // before the move, which leaves link empty, and is good only until that link is installed
    // again.
    template <class Link, class Journal> Journal* install()
    {
        auto link = std::make_unique<Journal>();
        Journal* raw = link.get();
        Links::install<Link>(std::move(link));
        return raw;
    }

    NewsJournal* news;
    OperatorJournal* operatorWindow;
    FeedsJournal* feeds;
    FamiliesJournal* families;
    OverlayFrame* frame;
};

}

// Every family starts as up, so each toggle has a reason to be pressed and is expected exactly
// once.
TEST_F(OverlayFrameTest, HideHidesEveryFamilyOnceInItsOrder)
{
    news->onAir = 1;
    operatorWindow->poll = -1;
    operatorWindow->cricket = -1;
    feeds->scores = 1;
    families->weather = 1;
    frame->HideCONTROLS();
    EXPECT_EQ(journal,
        QStringList({ "HidePIP", "HideWatchingBar", "HideChannelLogozForAds", "HideInfoLinesOnly",
            "cmdSMSPoll_Click", "ShowHideCricketScores 0", "KeyForWeatherPressed" }));
    // The journals make no player calls, so these layers are cleared by the frame and the band
    // themselves, among them the clock box on 37.
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList(
            { "SetLayerAlpha(37, 0)", "SetLayerAlpha(24, 0)", "SetLayerAlpha(25, 0)", "SetLayerAlpha(27, 0)",
                "SetTextLayer(28, \"\", 0, 0, \"\", 0, False, False, 0, 0, 0, 0)", "SetLayerAlpha(32, 0)" }));
    // The frame writes this flag itself; no ShowBreakingNews call appears in the journal.
    EXPECT_EQ(news->onAir, 0);
    EXPECT_EQ(Session.OverlaysHidden, 1);
    EXPECT_EQ(frame->OverlaysShown, 0);
    // Kept for ShowCONTROLS, which otherwise could not tell a weather box taken down for the break
    // from one that was never up.
    EXPECT_EQ(frame->WeatherWasShown, 1);
    EXPECT_EQ(band->SupressScroll, 1);

    // A second hide returns at once.
    journal.clear();
    // The weather box is down by now, so a hide that ran again would note it as not shown and the
    // box would not return after the break.
    frame->HideCONTROLS();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(cadmer->calls().isEmpty());
    EXPECT_EQ(frame->WeatherWasShown, 1);
}

// The settings, the wishes and the pressed score button open each branch of the show. The hide
// comes first so that there is a weather box to bring back.
TEST_F(OverlayFrameTest, ShowBringsThemBackInItsOrderAndTheWeatherBoxThatWasUp)
{
    Settings.playout.PicInPic = 1;
    Settings.nowNext.VANTREOID = "CH7";
    Settings.nowNext.ShowPolls = 1;
    Settings.news.Emline1Show = 1;
    news->line1Started = 1;
    news->wanted = 1;
    operatorWindow->cricket = -1;
    families->weather = 1;
    frame->HideCONTROLS();
    journal.clear();
    frame->ShowCONTROLS();
    // The info lines button is pressed twice, once before the poll and once after the scores. The
    // time box comes after the weather, and the breaking news is last.
    EXPECT_EQ(journal,
        QStringList({ "StartPIP", "cmdStartStopInfoLines_Click", "cmdSMSPoll_Click",
            "ShowHideCricketScores 1", "cmdStartStopInfoLines_Click", "KeyForWeatherPressed",
            "ShowTimeBoxNow", "LoadNewsLines 0", "tmrFlashNews 4", "ShowBreakingNews 1" }));
    // Two presses in all: the hide took it from 1 to 0 and the show back to 1, and the mark is
    // then used up.
    EXPECT_EQ(families->weather, 1);
    EXPECT_EQ(frame->WeatherWasShown, 0);
    EXPECT_EQ(operatorWindow->poll, -1);
    EXPECT_EQ(Session.OverlaysHidden, 0);
    EXPECT_EQ(frame->OverlaysShown, 1);
    EXPECT_FALSE(window->FlashNewsBox[4]->isHidden());
    // The cut ad plays again.
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "a.ad" }));
}

// The show presses the toggle without asking whether the box is up, so with WeatherOnStartup set a
// box already on air goes from 1 to 0.
TEST_F(OverlayFrameTest, WeatherOnStartupPressesTheToggleAtEveryShow)
{
    Settings.news.WeatherOnStartup = 1;
    families->weather = 1;
    frame->ShowCONTROLS();
    EXPECT_EQ(families->weather, 0);
}

TEST_F(OverlayFrameTest, TheScrollBandAfterTheBreakByModeFillerAndFolder)
{
    struct Case {
        const char* mode;
        quint8 hideFillerScrolls;
        bool filler, noScroll;
        // Counts the first logging of the ad too: 2 means the show logged one more, 1 means it
        // logged none.
        int logged;
        int supress;
    };
    const Case cases[] = {
        { "CORVANE", 0, false, false, 2, 0 },
        { "CORVANE", 1, true, false, 1, 1 },
        { "CORVANE", 1, false, false, 2, 0 },
        { "CORVANE", 0, false, true, 1, 1 },
        { "SCALA", 0, false, false, 1, 1 },
    };
    // The cases share one window and one log, so each starts with a hide of its own and compares
    // the log's growth, not its length. For the first row the show must add 2 - 1 = 1 entry.
    for (const Case& c : cases) {
        Session.OverlaysHidden = 0;
        // The hide runs while the engine is still CORVANE; the mode of the case is set afterwards
        // and counts for the show alone.
        frame->HideCONTROLS();
        const int before = int(loggedAds().size());
        window->ScrollEngineMode = c.mode;
        Settings.playout.HideFillerScrolls = c.hideFillerScrolls;
        window->queue().PLAYINGFILLER = c.filler;
        window->queue().NoScrollItem = c.noScroll;
        frame->ShowCONTROLS();
        EXPECT_EQ(loggedAds().size() - before, c.logged - 1)
            << c.mode << int(c.hideFillerScrolls) << c.filler;
        EXPECT_EQ(band->SupressScroll, c.supress) << c.mode << int(c.hideFillerScrolls) << c.filler;
        // Back to CORVANE for the hide of the next case.
        window->ScrollEngineMode = "CORVANE";
    }
}

TEST_F(OverlayFrameTest, TheDelayedReShowSkipsEntriesOfTheNoScrollFolder)
{
    // This takes the place of the FamiliesJournal, so families must not be used from here on.
    registerOverlaysAtStartUp(); // the real frame behind the window's link
    frame->HideCONTROLS();
    window->queue().NoControlsItem = true;
    // A longer wait than usual, to see that the tick puts the interval back to 250 even when it
    // shows nothing.
    window->tmrGapToShowControls->setInterval(2000);
    window->tmrGapToShowControls->start();
    window->tmrGapToShowControls_Timer();
    EXPECT_FALSE(window->tmrGapToShowControls->isActive());
    EXPECT_EQ(window->tmrGapToShowControls->interval(), 250);
    EXPECT_EQ(frame->OverlaysShown, 0);
    window->queue().NoControlsItem = false;
    // The timer was stopped by the first tick, so the second is called by hand, now with an entry
    // that allows the overlays.
    window->tmrGapToShowControls_Timer();
    EXPECT_EQ(frame->OverlaysShown, 1);
    EXPECT_EQ(Links::call(&OverlaysLink::ControlsShowing), 1);
}

// The signals are emitted on the recording player as the real one would, and the log tells whether
// the band moved on.
TEST_F(OverlayFrameTest, ThePlayersEndEventsReachTheFamilyOfTheirLayer)
{
    registerOverlaysAtStartUp();
    emit cadmer->LayerPassEnded(19); // a news line's: not the band's
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad" }));
    // Layer 24 belongs to the band, so the end of its scroll starts the next ad, b.ad.
    emit cadmer->LayerScrollEnded(24);
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad" }));
    cadmer->takeCalls();
    // The end of a sequence on 27 must not lead to any player call.
    emit cadmer->SequenceEnded(27);
    EXPECT_TRUE(cadmer->calls().isEmpty());
}
