// The operator's on-air overlay panel driven through the operator window,
// with the output window loaded on the recording player.
#include "overlays/OperatorOverlayPanel.h"

#include "LogosFixture.h"
#include "core/Forms.h"
#include "core/WeatherFile.h"
#include "engine/NowNextBar.h"
#include "engine/frmPlay.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "playlist/frmMovieData.h"
#include "support/LinkFakes.h"

#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Presses the buttons and logo boxes of the operator window and checks what reaches the output:
// calls on the recording player's layers, or lines in this journal for the families replaced by
// fakes. The fixture loads the output window, then the operator window and its panel, with logo 2
// already on air. State is shared through Settings, the panel's choices and this list, so the
// fixture resets the last two before each test. Reading the player's record empties it, and tests
// do so between steps to see just the calls of the next press.
QStringList journal;

// Stands in for the scroll band in the one test that installs it; other tests keep the link the
// fixture set up.
class ScrollJournal : public FakeScrollBandLink {
public:
    void SkeySPressed() override { journal << "SkeySPressed"; }
    void LoadScala() override { journal << "LoadScala"; }
    void MovePlayerWindow(double left, double top) override
    {
        // Whole numbers of up to six digits are written without a decimal point, so 9000.0 reads
        // as 9000 in the expected list.
        journal << QString("MovePlayerWindow %1 %2").arg(left).arg(top);
    }
    void GotoAdRecordInScriptFile(int record) override { journal << QString("Goto %1").arg(record); }
};

// Keeps the on-air state as well as the journal: ShowBreakingNews stores what it was given and
// BreakingNewsOnAir answers with it, so a second press finds the news up and can take it down.
class NewsJournal : public FakeNewsLink {
public:
    int onAir = 0;
    void tmrFlashNews_START(int line) override { journal << QString("tmrFlashNews_START %1").arg(line); }
    void HideInfoLinesOnly() override { journal << "HideInfoLinesOnly"; }
    int BreakingNewsOnAir() override { return onAir; }
    void setBreakingNewsWanted(int wanted) override
    {
        journal << QString("BreakingNewsWanted %1").arg(wanted);
    }
    void ShowBreakingNews(int show) override
    {
        journal << QString("ShowBreakingNews %1").arg(show);
        onAir = show;
    }
};

class LiveJournal : public FakeLiveLink {
public:
    void StartPIP() override { journal << "StartPIP"; }
    void HidePIP() override { journal << "HidePIP"; }
};

// Logo 2 is set and on air at opacity 3, while logo 1 has an opacity but is not switched on. The
// tests use the pair as the logo that can be shown and the one that is refused.
class OperatorOverlayPanelTest : public LogosFixture {
protected:
    // The order matters: the settings come before SetIniLogoNames and the first show, the operator
    // window before the panel is looked up, and the record is emptied last so that no test sees
    // the calls of the set-up.
    OperatorOverlayPanelTest()
    {
        journal.clear();
        // The choices are reached without a panel object, so what an earlier test pressed would
        // otherwise still stand.
        OperatorOverlayPanel::choices() = {};
        writePicture("logo.bmp");
        Settings.logos.ShowLogo2 = 1;
        Settings.logos.LogoName2 = "logo.bmp";
        // A low opacity keeps a fade down to a handful of calls that can be listed in full.
        Settings.logos.LogoTrans2 = 3;
        Settings.logos.LogoTrans1 = 200;
        logos->SetIniLogoNames();
        logos->LoadNShowChannelLogoz(2);
        operatorWindow = &frmMovieData::load();
        panel = OperatorOverlayPanel::loaded();
        cadmer->takeCalls();
    }
    // This body runs before the base class is torn down, so the operator window is gone while the
    // output window it works on still exists.
    ~OperatorOverlayPanelTest() override
    {
        frmMovieData::unload();
        Forms::unloadAll();
    }

    frmMovieData* operatorWindow = nullptr;
    OperatorOverlayPanel* panel = nullptr;
};

// Goes through the boxes disarmed, then armed for a logo that is not set, then through a full fade
// out and back for logo 2.
TEST_F(OperatorOverlayPanelTest, LogoBoxesActOnlyWhenArmedAndLockDuringTheFade)
{
    ASSERT_NE(panel, nullptr);
    QCheckBox* box1 = operatorWindow->chkLogo[0];
    QCheckBox* box2 = operatorWindow->chkLogo[1];
    operatorWindow->LogoBoxesArmed = 0;
    // Unticking and then ticking makes at least one real change whatever state the box began in,
    // and a disarmed box must pass none of it on.
    box2->setChecked(false);
    box2->setChecked(true);
    EXPECT_TRUE(logoCalls().isEmpty());

    operatorWindow->LogoBoxesArmed = -1;
    // The box has to be off first, since setting a box to the state it already has signals
    // nothing. The calls this makes are dropped.
    box1->setChecked(false);
    logoCalls();
    box1->setChecked(true); // logo 1 is off in the settings
    // A refused tick tells the operator, unticks the box again and leaves the player alone.
    EXPECT_EQ(MessageSink::shown(), QStringList { "Logo 1 is Not Set" });
    EXPECT_FALSE(box1->isChecked());
    EXPECT_TRUE(logoCalls().isEmpty());

    // Unticking fades only that logo from its opacity, in steps of 0.03, with the boxes locked.
    box2->setChecked(true);
    logoCalls();
    bool lockedDuringFade = false;
    // The zero-length timer can fire only if the fade below handles events while it runs. Without
    // that, the flag would still be false when it is checked right after the untick.
    QTimer::singleShot(0, [&] { lockedDuringFade = !box1->isEnabled() && !box2->isEnabled(); });
    box2->setChecked(false);
    EXPECT_TRUE(lockedDuringFade);
    EXPECT_TRUE(box1->isEnabled() && box2->isEnabled());
    // From opacity 3 the fade sends 3, 2, 1 and 0, then 0 once more. The list is exact, so a call
    // on any other logo layer would fail it.
    EXPECT_EQ(logoCalls(),
        (QStringList { "SetLayerAlpha(42, 3)", "SetLayerAlpha(42, 2)", "SetLayerAlpha(42, 1)",
            "SetLayerAlpha(42, 0)", "SetLayerAlpha(42, 0)" }));
    // The marks count from 0, so logo 2 has index 1 here but layer 42 on the player.
    EXPECT_EQ(logos->HideLogoForThisSession[1], 1);

    // Ticking it again fades it in at its settings and clears the session's mark.
    box2->setChecked(true);
    const QStringList back = logoCalls();
    ASSERT_FALSE(back.isEmpty());
    // The last call places the picture at opacity 0, the start of a fade in; a refresh places it
    // at its full 3 at once, as the next test shows.
    EXPECT_EQ(back.last(), "SetPictureLayer(42, Picture(100x40), 0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(logos->HideLogoForThisSession[1], 0);
}

// With the scroll band switched on and ScrollState at 2, a refresh re-shows the logos but leaves
// the operator's ticks as they are.
TEST_F(OperatorOverlayPanelTest, RefreshReShowsLogosAndLeavesBoxesWhileScrollsAreStopped)
{
    Settings.scroll.ShowCrawlers = 1;
    window->ScrollState = 2;
    operatorWindow->LogoBoxesArmed = -1;
    operatorWindow->chkLogo[1]->setChecked(false);
    logoCalls();
    panel->cmdRefreshLogos->click();
    // Logo 2 comes back at its opacity of 3 although its box is unticked, and the box stays
    // unticked.
    EXPECT_TRUE(logoCalls().contains("SetPictureLayer(42, Picture(100x40), 0, 0, 0, 3, 0, 0)"));
    EXPECT_FALSE(operatorWindow->chkLogo[1]->isChecked());
    EXPECT_TRUE(panel->cmdRefreshLogos->isEnabled());
    // With the scroll band off the boxes follow the settings.
    Settings.scroll.ShowCrawlers = 0;
    panel->cmdRefreshLogos->click();
    // ShowLogo2 is 1, so the box the operator had cleared is ticked again.
    EXPECT_TRUE(operatorWindow->chkLogo[1]->isChecked());
}

// A break over live, which the queue knows nothing of, holds every show of
// what is set to hide for breaks: the refresh at each media start (its
// re-show, its loads, the box it ticks again, the watermark), the watermark
// at each entry start and a rotation's tick. Logo 2, not set to hide, is
// refreshed as ever; the break's end brings the others back.
TEST_F(OperatorOverlayPanelTest, ABreakOverLiveHoldsEveryShowOfWhatHidesForBreaks)
{
    writePicture("mark.bmp", QSize(30, 20));
    writePicture("logos3/a.bmp", QSize(10, 10));
    LogoSettings& s = Settings.logos;
    s.ShowLogo1 = s.ShowLogo3 = s.ShowLogo5 = 1;
    s.LogoName1 = "logo.bmp";
    s.LogoTrans1 = 3;
    s.LogoTB3 = 1;
    s.LogoInterval3 = 1;
    // The rotation list of logo 3, counted from 0; its file was written to the logos3 folder
    // above.
    window->FileLogo[2] = { "a.bmp" };
    s.LogoName5 = "mark.bmp";
    s.LogoHide1ForBreaks = s.LogoHide3ForBreaks = s.LogoHide5ForBreaks = 1;
    logos->SetIniLogoNames();
    // Everything is put up before the break, so that the hide has something to take down.
    logos->EnableLogos();
    operatorWindow->LogoBoxesArmed = -1;
    operatorWindow->chkLogo[0]->setChecked(false); // taken off for the session

    // Set by hand, since no queued entry marks such a break. The hide follows it, and its calls
    // are dropped so that the record below holds only what the refresh, the watermark call and the
    // tick do.
    window->queue().AdsOverLive = true;
    logos->HideChannelLogozForAds();
    logoCalls();
    panel->cmdRefreshLogos->click();
    Links::call(&OverlaysLink::ShowWaterMark, QString("C:\\Pellior3\\mark.bmp"));
    logos->tmrChannelLogo_Timer(3);
    const QString during = logoCalls().join('\n');
    // Any call on the layers of logo 1, logo 3 and the watermark fails here, even one with opacity
    // 0.
    for (const char* held : { "(41,", "(43,", "(14," })
        EXPECT_FALSE(during.contains(held)) << held << "\n" << during.toStdString();
    EXPECT_TRUE(during.contains("SetPictureLayer(42,"));
    EXPECT_TRUE(operatorWindow->chkLogo[0]->isChecked());
    // The refresh cleared the mark set by the untick although the logo itself was held, so the end
    // of the break can bring it back.
    EXPECT_EQ(logos->HideLogoForThisSession[0], 0);

    // The flag falls before EnableLogos, as a show made during the break would be held.
    window->queue().AdsOverLive = false;
    logos->EnableLogos();
    const QString after = logoCalls().join('\n');
    // Logo 1 returns by raising its layer to its opacity of 3, the other two by setting their
    // pictures again.
    for (const char* back : { "SetLayerAlpha(41, 3)", "SetPictureLayer(43,", "SetPictureLayer(14," })
        EXPECT_TRUE(after.contains(back)) << back << "\n" << after.toStdString();
}

// The choice goes from 0 to -1 and back with each press, and the press that switches off sends a
// single opacity of 0.
TEST_F(OperatorOverlayPanelTest, LiveScoreToggleFollowsEachPress)
{
    operatorWindow->cmdCricketScore->click();
    EXPECT_EQ(cadmer->takeCalls().filter("(32,").size(), 1);
    EXPECT_EQ(OperatorOverlayPanel::choices().CricketButtonPressed, -1);
    operatorWindow->cmdCricketScore->click();
    EXPECT_EQ(cadmer->takeCalls().filter("(32,"), QStringList { "SetLayerAlpha(32, 0)" });
    EXPECT_EQ(OperatorOverlayPanel::choices().CricketButtonPressed, 0);
    // With the button released, a request of 2 must not touch the score's layer.
    OperatorOverlayPanel::ShowHideCricketScores(2);
    EXPECT_TRUE(cadmer->takeCalls().filter("(32,").isEmpty());
}

// The same button acts differently by engine: under CORVANE it passes a key press to the band,
// under SCALA it moves the player window away or loads it again.
TEST_F(OperatorOverlayPanelTest, ScrollControlsInBothEnginesAndGoTo)
{
    Links::install<ScrollBandLink>(std::make_unique<ScrollJournal>());
    Settings.positions.SCALATOP = 9000;
    window->ScrollEngineMode = "CORVANE";
    panel->cmdStartStopScrolls->click();
    window->ScrollEngineMode = "SCALA";
    // The caption is set by hand so that the next press is a stop, whatever the CORVANE press left
    // on the button.
    panel->cmdStartStopScrolls->setText("Stop");
    panel->cmdStartStopScrolls->click();
    EXPECT_EQ(panel->cmdStartStopScrolls->text(), "Start");
    EXPECT_EQ(band->ScrollsStoppedByOperator, 1);
    panel->cmdStartStopScrolls->click();
    EXPECT_EQ(panel->cmdStartStopScrolls->text(), "Stop");
    EXPECT_EQ(band->ScrollsStoppedByOperator, 0);
    // Of these texts only 4 leads to a jump, and to record 5, one higher than typed. Zero, a
    // letter and a negative number add nothing to the journal.
    for (const char* text : { "4", "0", "x", "-2" }) {
        panel->txtgoto->setText(text);
        panel->cmdScrollGoto->click();
    }
    EXPECT_EQ(journal, (QStringList { "SkeySPressed", "MovePlayerWindow 0 9000", "LoadScala", "Goto 5" }));

    Settings.scroll.ShowCrawlers = 0;
    // With the band switched off in the settings, both the button and the jump field are disabled.
    panel->LoadOnlineVars();
    EXPECT_FALSE(panel->cmdStartStopScrolls->isEnabled() || panel->txtgoto->isEnabled());
}

TEST_F(OperatorOverlayPanelTest, NewsLinesAndBreakingNewsToggles)
{
    Links::install<NewsLink>(std::make_unique<NewsJournal>());
    // A press with no line enabled leaves the caption at Start and the lines stopped.
    panel->cmdStartStopInfoLines->click(); // no line enabled
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Start");
    Settings.news.InfoLine3show = 1;
    panel->cmdStartStopInfoLines->click();
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Stop");
    panel->cmdStartStopInfoLines->click();
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Start");
    EXPECT_EQ(OperatorOverlayPanel::choices().InfoLinesStoppedByOperator, 1);
    panel->cmdStartStopBreakingNews->click();
    panel->cmdStartStopBreakingNews->click();
    EXPECT_EQ(journal,
        (QStringList { "tmrFlashNews_START 0", "tmrFlashNews_START 1", "tmrFlashNews_START 2",
            "tmrFlashNews_START 3", "HideInfoLinesOnly", "BreakingNewsWanted 1", "ShowBreakingNews 1",
            "BreakingNewsWanted 0", "ShowBreakingNews 0" }));
    EXPECT_EQ(panel->cmdStartStopBreakingNews->text(), "Start");
}

TEST_F(OperatorOverlayPanelTest, WeatherPipComingUpAndTitleButtons)
{
    WeatherFile::write(App.DataFolder, { WeatherRecord { "OSLO", "1", "5", {}, "2" } });
    panel->cmdWeatherBox->click();
    EXPECT_EQ(panel->cmdWeatherBox->text(), "Stop");
    panel->cmdWeatherBox->click();
    EXPECT_EQ(panel->cmdWeatherBox->text(), "Start");

    Links::install<LiveLink>(std::make_unique<LiveJournal>());
    operatorWindow->cmdPIP->click();
    EXPECT_EQ(operatorWindow->cmdPIP->text(), "Hide");
    operatorWindow->cmdPIP->click();
    EXPECT_EQ(operatorWindow->cmdPIP->text(), "Show");
    EXPECT_EQ(journal, (QStringList { "StartPIP", "HidePIP" }));

    // In time-based playout with nothing scheduled next, the bar announces the default text.
    Settings.playout.TimeBasedPlayout = 1;
    operatorWindow->cmdComingUpBar->click();
    EXPECT_EQ(frmPlay::loaded()->nowNextBar().Label8->text(), NowNextBar::DefaultNextText);
    Settings.playout.TimeBasedPlayout = 0;

    // This choice is 1 when on, unlike the score button's -1.
    operatorWindow->cmdMovieName->click();
    EXPECT_EQ(OperatorOverlayPanel::choices().movieNameOn, 1);
    operatorWindow->cmdMovieName->click();
    EXPECT_EQ(OperatorOverlayPanel::choices().movieNameOn, 0);

}

}
