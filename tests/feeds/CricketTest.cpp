/*
 * Exercises the cricket score panel: its arithmetic on plain strings, then the panel itself,
 * driven through its boxes and button handlers. Where the bar is checked, playout is started
 * before the panel is opened, since the bar is a Flash movie held by the output window. Input goes
 * into the panel's text boxes, and results are read back from the movie's variables, from layer 32
 * of the recording player and from the messages shown. The link is called directly to see what it
 * answers for the bar.
 */
#include "FeedsFixture.h"
#include "engine/FeedsLink.h"
#include "feeds/CricketScore.h"
#include "feeds/frmDirectCricketScores.h"
#include "render/FlashMovie.h"
#include "platform/SharedHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class Cricket : public FeedsFixture {
protected:
    // The cast result is dereferenced unchecked, so the feeds' windows must be registered before
    // this is called; the fixture's SetUp does that.
    frmDirectCricketScores& open()
    {
        return *qobject_cast<frmDirectCricketScores*>(Forms::show(frmDirectCricketScores::WindowName));
    }
    // Reads the variable from the movie itself, so a test sees what was pushed to the bar and not
    // merely what the panel's boxes hold.
    QString bar(frmPlay& play, const char* name) const { return play.shockDirectScores->GetVariable(name); }
};

}

TEST(CricketScoreArithmetic, BallArrowsRunRateAndTheEquation)
{
    struct Case {
        const char* overs;
        const char* up;
        const char* down;
    };
    // An over has six balls, so the digit after the point runs from 0 to 5: 0.5 goes up to 1.0,
    // and 1.0 comes down to 0.5. Overs without a ball digit, 12 or 12., count as ball 0. Nothing
    // comes before 0.0, which nullptr marks.
    for (const Case& c : { Case { "0.5", "1.0", "0.4" }, { "1.0", "1.1", "0.5" }, { "12", "12.1", "11.5" },
             { "12.3", "12.4", "12.2" }, { "0.0", "0.1", nullptr }, { "12.", "12.1", "11.5" } }) {
        EXPECT_EQ(CricketScore::ballUp(c.overs), c.up) << c.overs;
        const std::optional<QString> down = CricketScore::ballDown(c.overs);
        EXPECT_EQ(down.has_value(), c.down != nullptr) << c.overs;
        if (down && c.down) {
            EXPECT_EQ(*down, c.down) << c.overs;
        }
    }
    // Whole overs plus balls over six: 100 runs in 16.4 overs (100 balls) is 6 an over.
    for (const auto& [runs, overs, rate] :
        { std::tuple { "120", "20.0", "6" }, { "100", "16.4", "6" }, { "85", "10.0", "8.5" },
            { "7", "0.3", "14" }, { "10", "3.0", "3.33" }, { "-5", "1.0", "-5" } }) {
        const std::optional<double> r = CricketScore::runRate(runs, overs);
        ASSERT_TRUE(r.has_value()) << runs << " " << overs;
        // The rate is compared as text with no more digits than it needs: 7 runs in 0.3 overs,
        // half an over, give 14, and 10 in 3.0 give 3.33.
        EXPECT_EQ(CricketScore::shortest(*r), rate) << runs << " " << overs;
    }
    // With no ball bowled there is nothing to divide by, so the rate is empty, not zero.
    EXPECT_FALSE(CricketScore::runRate("100", "0.0").has_value());
    // 50 overs are 300 balls and 42.3 overs are 42 * 6 + 3 = 255, which leaves 45; the runs are
    // 250 - 180 = 70.
    EXPECT_EQ(CricketScore::toWinLine("250", "180", "42.3", "50"), "NEED 70 MORE TO WIN FROM 45 BALLS");
    EXPECT_EQ(CricketScore::toWinLine("150", "180", "42.3", "50"), "NEED -30 MORE TO WIN FROM 45 BALLS");
}

TEST_F(Cricket, OpeningResetsTheBarAndPutsItOnTheScoreLayer)
{
    Settings.positions.SCORELEFT = 40;
    Settings.positions.SCORETOP = 480;
    frmPlay& play = goOnAir();
    open();
    // The space is the gap after the team name, which is still empty; with a name the same
    // variable reads India 120-0.
    EXPECT_EQ(bar(play, "txtCurrTeamScore"), " 0-0");
    EXPECT_EQ(bar(play, "txtCurrOver"), "0.0");
    EXPECT_EQ(bar(play, "txtTotalOvers"), "25");
    EXPECT_EQ(bar(play, "txtRR"), "RUN RATE 0");
    EXPECT_EQ(bar(play, "txtline3"), "");
    EXPECT_EQ(bar(play, "txtOppTeam"), "");
    EXPECT_EQ(bar(play, "txtTGT"), " ");
    EXPECT_TRUE(play.shockDirectScores->Playing());
    const CadmerDouble::Layer* layer = output().layer(32);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, "Picture");
    // Alpha 255 is fully shown; hiding the bar sets 0 and keeps the layer.
    EXPECT_EQ(
        std::tuple(layer->x, layer->y, layer->keyColour, layer->alpha), std::tuple(40, 480, 0x00FF00, 255));
    EXPECT_TRUE(play.tmrDCricket->isActive());
    EXPECT_EQ(frmDirectCricketScores::DirectCricketActive, 1);

    // The output window's 100 ms timer hands the score box to the layer.
    Links::call(&FeedsLink::tmrDCricket_Timer);
    EXPECT_EQ(output().calls().last(), "SetWindowLayer(32, picDirectCricketScore)");
}

TEST_F(Cricket, ScoreChangesReachTheBarAtOnce)
{
    frmPlay& play = goOnAir();
    frmDirectCricketScores& panel = open();
    panel.Text8->setText("India");
    panel.Text3->setText("119");
    panel.Text5->setText("19.5");
    // True is the up arrow: 19.5 is the last step before a full over, so one more makes 20.0.
    panel.UpDown3_Change(true);
    EXPECT_EQ(panel.Text5->text(), "20.0");
    panel.UpDown1_Change(true);
    EXPECT_EQ(bar(play, "txtCurrTeamScore"), "India 120-0");
    EXPECT_EQ(bar(play, "txtCurrOver"), "20.0");
    EXPECT_EQ(bar(play, "txtRR"), "RUN RATE 6");

    // Overs back to 0.0: the run rate stays as it was and the bar is still pushed.
    panel.Text5->setText("0.0");
    EXPECT_EQ(panel.Label11->text(), "6");
    EXPECT_EQ(bar(play, "txtCurrOver"), "0.0");

    // A batsman's run counts for the team too.
    panel.UpDownP1_Change(true);
    // 119, plus one from the team's arrow, plus one from the batsman's.
    EXPECT_EQ(panel.Text3->text(), "121");
    EXPECT_EQ(panel.Text10->text(), "1");
}

TEST_F(Cricket, StatusLinesTargetAndTheEquation)
{
    frmPlay& play = goOnAir();
    frmDirectCricketScores& panel = open();
    panel.Text17->setText("RAIN DELAY");
    panel.Command10_Click();
    EXPECT_EQ(bar(play, "txtline3"), "RAIN DELAY");
    // The next change of the score puts status line 1 back.
    panel.Text13->setText("LINE ONE");
    panel.UpDown2_Change(true);
    EXPECT_EQ(bar(play, "txtline3"), "LINE ONE");

    MessageSink::clear();
    panel.Command6_Click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Enter Target Runs" });
    EXPECT_EQ(bar(play, "txtTGT"), " ");

    panel.Text6->setText("250");
    panel.Text3->setText("180");
    panel.Text5->setText("42.3");
    panel.Text7->setText("50");
    panel.Command6_Click();
    EXPECT_EQ(bar(play, "txtTGT"), "TARGET 250");
    // Moves the movie off frame 1, so that the frame check below proves the button sent it back.
    play.shockDirectScores->GotoFrame(3);
    panel.Command7_Click();
    EXPECT_EQ(bar(play, "txtline3"), "NEED 70 MORE TO WIN FROM 45 BALLS");
    EXPECT_EQ(play.shockDirectScores->CurrentFrame(), 1);

    MessageSink::clear();
    panel.Command4_Click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Enter Team Name" });
    panel.Text8->setText("India");
    panel.Text9->setText("kohli");
    panel.Text10->setText("54");
    panel.Text11->setText("rahul");
    panel.Text12->setText("12");
    panel.Command4_Click();
    // The names are upper-cased on their way to the bar, whatever the case typed in the boxes.
    EXPECT_EQ(bar(play, "txtline3"), "KOHLI 54  RAHUL 12");
}

TEST_F(Cricket, AHiddenBarStaysHiddenWhenTheOverlaysComeBack)
{
    goOnAir();
    frmDirectCricketScores& panel = open();
    EXPECT_EQ(Links::call(&FeedsLink::DirectScoresOnAir), 1);
    panel.Command11_Click();
    EXPECT_EQ(output().layer(32)->alpha, 0);
    // Showing every overlay again asks whether the bar is wanted: it is not.
    EXPECT_EQ(Links::call(&FeedsLink::DirectScoresOnAir), 0);
    panel.Command11_Click();
    EXPECT_EQ(output().layer(32)->alpha, 255);
    EXPECT_EQ(Links::call(&FeedsLink::DirectScoresOnAir), 1);
}

TEST_F(Cricket, ExitAsksAndYesClosesThePanel)
{
    frmPlay& play = goOnAir();
    frmDirectCricketScores& panel = open();
    panel.Command8_Click();
    EXPECT_EQ(DialogHost::lastYesNo().code, "13");
    EXPECT_EQ(DialogHost::lastYesNo().caption, "Reset!");
    qint32 no = 7;
    ReplyRoutes::runYesNo("13", no);
    EXPECT_NE(Forms::find(frmDirectCricketScores::WindowName), nullptr);
    // The no above left the panel open; this reply closes it. Both are routed by the code 13 that
    // the dialog was opened with.
    qint32 yes = 6;
    ReplyRoutes::runYesNo("13", yes);
    flushDeletes();
    EXPECT_EQ(Forms::find(frmDirectCricketScores::WindowName), nullptr);
    EXPECT_EQ(frmDirectCricketScores::DirectCricketActive, 0);
    EXPECT_FALSE(play.tmrDCricket->isActive());
    EXPECT_EQ(output().layer(32)->alpha, 0);
    EXPECT_EQ(Links::call(&FeedsLink::DirectScoresOnAir), 0);
}

TEST_F(Cricket, WithoutAnOutputWindowThePanelChangesOnlyItself)
{
    frmDirectCricketScores& panel = open();
    panel.Text3->setText("10");
    panel.Text5->setText("2.0");
    panel.UpDown1_Change(true);
    panel.Command11_Click();
    panel.Text6->setText("90");
    panel.Command7_Click();
    // The up arrow made 10 runs into 11, and 11 in 2.0 overs is 5.5.
    EXPECT_EQ(panel.Label11->text(), "5.5");
    EXPECT_EQ(panel.Text13->text(), "NEED 79 MORE TO WIN FROM -12 BALLS");
    EXPECT_EQ(window().outputWindow(), nullptr);
}

TEST_F(Cricket, TheOperatorButtonsOpenThePanelAndTheStreamLoginOnlyOnAir)
{
    MessageSink::clear();
    window().Command22->click();
    // A click on a disabled button does nothing in Qt, so it is enabled to let the handler's own
    // on-air check answer.
    window().cmdStream->setEnabled(true);
    window().cmdStream->click();
    EXPECT_EQ(MessageSink::shown(),
        (QStringList {
            "For Direct Cricket Scores, Start the Channel First", "Start the Channel and then try again" }));
    EXPECT_EQ(Forms::find(frmDirectCricketScores::WindowName), nullptr);
    EXPECT_EQ(Forms::find("frmTessalyLogin"), nullptr);

    goOnAir();
    MessageSink::clear();
    window().cmdCricketScores2->click();
    window().cmdStream->click();
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    auto* panel = Forms::find<frmDirectCricketScores>(frmDirectCricketScores::WindowName);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_NE(Forms::find("frmTessalyLogin"), nullptr);
    EXPECT_TRUE(Forms::find("frmTessalyLogin")->isVisible());
}
