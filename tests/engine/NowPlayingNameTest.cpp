/*
 * Checks how the name box, its background and the watching bar go up, restart and come down on the
 * recording player. Settings and the skin file decide what is shown; the tests call the show, hide
 * and end-of-sequence methods directly and read layer 30 for the background, 35 for the text and
 * 31 for the bar. NowNextMode carries state between those calls, since it decides what the end of
 * a background leads to.
 */
#include "NowNextFixture.h"
#include "support/LinkFakes.h"

namespace {

struct BackIn : FakeScheduleLink {
    int showing = 0;
    int BackInShowing() override { return showing; }
};

using NowPlayingNameTest = NowNextFixture;

TEST_F(NowPlayingNameTest, NameShowsOverItsLoopingBackgroundWhenTheSettingsAllow)
{
    name.Label1->setText("Evening News ");
    name.ShowMovieNameContinuous();
    EXPECT_TRUE(player.calls().isEmpty()); // both settings off

    Settings.nowNext.ShowFillerNameCont = 1;
    Settings.nowNext.OnlyNowLeft = 10;
    Settings.nowNext.OnlyNowTop = 5;
    Settings.nowNext.NowTextItalics = 1;
    touch("skins/now/bg001.png");
    Settings.nowNext.NowBGSkin = "C:\\skins\\now\\bg001.png";
    name.ShowMovieNameContinuous();
    // The file name in the skin path gives way to a wildcard, so one picture stands for the whole
    // sequence in its folder.
    EXPECT_EQ(name.NowNextSkinPattern, "C:\\skins\\now\\*.png");
    EXPECT_EQ(name.NowNextMode, "NOWONLY");
    EXPECT_EQ(layer(30).kind, "Sequence");
    EXPECT_EQ(layer(30).source, "C:\\skins\\now\\*.png");
    EXPECT_EQ(QPoint(layer(30).x, layer(30).y), QPoint(24, 328));
    EXPECT_EQ(layer(30).loop, 1);
    const auto& t = layer(35);
    EXPECT_EQ(t.source, "EVENING NEWS ");
    // The text's own offsets are added to the background's corner: 24 + 10 and 328 + 5.
    EXPECT_EQ(QPoint(t.x, t.y), QPoint(34, 333));
    EXPECT_EQ(t.fontName, "Arial");
    EXPECT_EQ(t.fontSize, 12);
    EXPECT_TRUE(t.bold);
    EXPECT_TRUE(t.italic);
    EXPECT_EQ(t.colour, 16777215);
    EXPECT_EQ(name.PicMovieName->width(), name.Label1->width() + 40);

    // A skin that names no file: the name alone, the mode as it was.
    name.NowNextMode = "NOWNEXT";
    Settings.nowNext.NowBGSkin = "C:\\skins\\none.png";
    // Empties the record, so that the filters below see only the second showing.
    player.takeCalls();
    name.Label1->clear();
    name.ShowMovieNameContinuous();
    EXPECT_EQ(name.NowNextMode, "NOWNEXT");
    EXPECT_TRUE(player.calls().filter("SetSequenceLayer").isEmpty());
    EXPECT_EQ(player.calls().filter("SetTextLayer").size(), 1); // the empty name clears the text
    EXPECT_EQ(text(), "");
}

// While BackInShowing is not 0 the hide does nothing at all, not even stopping the cycle's timer.
// Once it is 0, both layers are cleared with empty sources and the timer stops.
TEST_F(NowPlayingNameTest, HideLeavesTheLayersToTheBackInCountdown)
{
    auto* backIn = new BackIn;
    Links::install<ScheduleLink>(std::unique_ptr<ScheduleLink>(backIn));
    name.tmrNowNextInout->start();
    backIn->showing = 1;
    name.HideMovieNameContinuous();
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_TRUE(name.tmrNowNextInout->isActive());

    backIn->showing = 0;
    name.HideMovieNameContinuous();
    EXPECT_EQ(player.calls(),
        QStringList({ "SetTextLayer(35, \"\", 0, 0, \"Arial\", 1, False, False, 0, 0, 0, 0)",
            "SetSequenceLayer(30, \"\", 0, 0, 0, 0, 0)" }));
    EXPECT_FALSE(name.tmrNowNextInout->isActive());
}

TEST_F(NowPlayingNameTest, WatchingBarIsFedWhileOnAndGoesOffAtItsEnd)
{
    Settings.positions.ComingLEFT = 300;
    Settings.positions.ComingTOP = 420;
    name.ShowWatchingBar();
    EXPECT_EQ(layer(31).kind, "Picture");
    EXPECT_EQ(QPoint(layer(31).x, layer(31).y), QPoint(300, 420));
    EXPECT_EQ(layer(31).alpha, 255);
    EXPECT_TRUE(name.tmrYoureDecklink->isActive());
    // The first tick replaces the still picture put up by ShowWatchingBar with the window as the
    // layer's source.
    name.tmrYoureDecklink_Timer();
    EXPECT_EQ(layer(31).kind, "Window");

    bar->GotoFrame(1);
    // The startshot command leaves the bar on; it is end that takes it off.
    name.shockYouAreBar_FSCommand("startshot", "");
    EXPECT_TRUE(name.tmrYoureDecklink->isActive());
    for (int round = 0; round < 2; ++round) { // again when already off: alpha 0 and rewind only
        name.shockYouAreBar_FSCommand("end", "");
        EXPECT_EQ(layer(31).alpha, 0);
        EXPECT_FALSE(name.tmrYoureDecklink->isActive());
        EXPECT_EQ(bar->FrameNum(), 1);
    }
}

TEST_F(NowPlayingNameTest, BackgroundEndRestartsTheNameBoxOrTurnsTheBarIntoIt)
{
    touch("skins/now/bg001.png");
    Settings.nowNext.NowBGSkin = "C:\\skins\\now\\bg001.png";
    Settings.nowNext.ShowMovieNameCont = 1;
    name.NowNextSkinPattern = "C:\\skins\\now\\*.png";
    name.NowNextMode = "NOWONLY";
    // In NOWONLY mode the end of the background starts the same pattern again.
    EXPECT_TRUE(name.sequenceEnded(30));
    EXPECT_EQ(layer(30).source, "C:\\skins\\now\\*.png");
    EXPECT_EQ(layer(30).loop, 0);

    // In NOWNEXT mode the end changes the mode to NOWONLY and puts up the name held in Label1,
    // which ShowMovieNameCont allows here.
    name.NowNextMode = "NOWNEXT";
    name.Label1->setText("Film");
    EXPECT_TRUE(name.sequenceEnded(30));
    EXPECT_EQ(name.NowNextMode, "NOWONLY");
    EXPECT_EQ(text(), "FILM");

    player.takeCalls();
    // False tells the caller that the layer was not handled, and nothing may reach the player.
    EXPECT_FALSE(name.sequenceEnded(27)); // another family's layer
    EXPECT_TRUE(player.calls().isEmpty());
}

}
