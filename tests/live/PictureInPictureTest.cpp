// Picture-in-picture of live input 1 on the clip layer.
#include "LiveFixture.h"
#include "engine/LiveLink.h"
#include "engine/PlayoutQueue.h"
#include "support/ServeUntil.h"

#include <QTimer>

namespace {

class PictureInPicture : public LiveFixture {
protected:
    PictureInPicture()
    {
        Settings.live.InCardNo = 2;
        Settings.live.InputNo = 1;
        Settings.live.InWidth = 1920;
        Settings.live.InHeight = 1080;
        Settings.positions.WLIVELEFT = 400;
        Settings.positions.WLIVETOP = 30;
        Settings.positions.WLIVEWIDTH = 240;
        Settings.positions.WLIVEHEIGHT = 180;
    }

    // The alphas one fade step a frame time gives, driven as its timer would.
    QStringList fadeSteps(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            live().tmrPipFade_Timer();
        return takeCalls();
    }
    static QStringList alphas(const QList<int>& steps)
    {
        QStringList lines;
        for (int alpha : steps)
            lines << QString("SetLayerAlpha(11, %1)").arg(alpha);
        return lines;
    }
    static inline const QString Removal = "SetCaptureLayer(11, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
};

}

// Start and hide return at once: the box fades in and out a step each
// frame time on the event loop, so the change that shows or hides it (a spot
// ad's hide of the overlays, the show after it) never waits for the fade.
TEST_F(PictureInPicture, StartThenHideFadeOnTheFrameClockInOrder)
{
    takeCalls();
    Links::call(&LiveLink::StartPIP);
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetCaptureLayer(11, 2, 1, 640, 480, 0, 0, -1, 0, 0, 0, -5, 0)",
            "SetLayerRect(11, 400, 30, 240, 180, 720, 576)" }));
    EXPECT_EQ(output().PIPIsRrunning, 1);
    ASSERT_TRUE(live().tmrPipFade->isActive());
    EXPECT_EQ(live().tmrPipFade->interval(), 40);
    EXPECT_EQ(fadeSteps(13), alphas({ 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255 }));
    EXPECT_FALSE(live().tmrPipFade->isActive());

    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(takeCalls(), QStringList());
    EXPECT_EQ(output().PIPIsRrunning, 0);
    EXPECT_EQ(fadeSteps(7), alphas({ 215, 175, 135, 95, 55, 15, 0 }) << Removal);
    EXPECT_FALSE(live().tmrPipFade->isActive());

    // Hiding with nothing in the box empties the clip layer at once: every
    // spot ad's start hides the overlays.
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(takeCalls(), QStringList({ Removal }));
    EXPECT_FALSE(live().tmrPipFade->isActive());
}

// A hide in the middle of the fade-in turns it from where it stands; a show
// in the middle of the fade-out starts the box again, which the fade then
// leaves on; a hide just after the show, with nothing seen yet, empties it.
TEST_F(PictureInPicture, AFadeAskedForDuringAnotherTurnsFromWhereItStands)
{
    output();
    Links::call(&LiveLink::StartPIP);
    takeCalls();
    EXPECT_EQ(fadeSteps(3), alphas({ 20, 40, 60 }));
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(fadeSteps(3), alphas({ 20, 0 }) << Removal);

    Links::call(&LiveLink::StartPIP);
    fadeSteps(13);
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(fadeSteps(2), alphas({ 215, 175 }));
    Links::call(&LiveLink::StartPIP);
    EXPECT_EQ(takeCalls().size(), 2) << "the capture and its box again";
    EXPECT_EQ(fadeSteps(13).last(), "SetLayerAlpha(11, 255)");
    EXPECT_EQ(fadeSteps(5), QStringList()) << "the fade that was turned goes on";
    EXPECT_EQ(output().PIPIsRrunning, 1);

    Links::call(&LiveLink::HidePIP);
    fadeSteps(7);
    Links::call(&LiveLink::StartPIP);
    takeCalls();
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(takeCalls(), QStringList({ Removal }));
    EXPECT_FALSE(live().tmrPipFade->isActive());
}

// An ad or a clip over live takes the clip layer right after the hide of the
// overlays: the box goes at once, and a fade under way leaves the clip alone.
TEST_F(PictureInPicture, AnAdOverLiveTakesTheClipLayerWithoutTheFade)
{
    output();
    Links::call(&LiveLink::StartPIP);
    fadeSteps(13);
    takeCalls();
    output().queue().AdsOverLive = true;
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(takeCalls(), QStringList({ Removal }));
    EXPECT_FALSE(live().tmrPipFade->isActive());

    output().queue().AdsOverLive = false;
    Links::call(&LiveLink::StartPIP);
    takeCalls();
    fadeSteps(2);
    Session.ClipOverLive = 1;
    EXPECT_EQ(fadeSteps(3), QStringList());
    EXPECT_FALSE(live().tmrPipFade->isActive());
}

TEST_F(PictureInPicture, ACardThePlayerDoesNotListIsReportedAndNotCapturedFrom)
{
    Settings.live.InCardNo = 7;
    output();
    takeCalls();
    Links::call(&LiveLink::StartPIP);
    EXPECT_EQ(takeCalls(), QStringList());
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "Live input 1: capture card 7 is not in the list of video devices" }));
    EXPECT_EQ(output().PIPIsRrunning, 0);
}

TEST_F(PictureInPicture, BoxSizeAndClipSourceFollowTheFrame)
{
    Settings.positions.WLIVEWIDTH = 0;
    Settings.positions.WLIVEHEIGHT = -3;
    App.VideoFrameWidth = 1280;
    App.VideoFrameHeight = 720;
    output();
    takeCalls();
    live().StartPIP();
    EXPECT_EQ(takeCalls().at(1), "SetLayerRect(11, 400, 30, 352, 288, 1280, 720)");
    Settings.positions.WLIVEWIDTH = 240;
    Settings.positions.WLIVEHEIGHT = 180;
    Links::call(&LiveLink::StartVideo4LivePIP, QString("C:\\Media\\Movies\\Alpha.mpg"));
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Media\\Movies\\Alpha.mpg\", 0, 0, -1, 255, 0)",
            "SetLayerRect(11, 400, 30, 240, 180, 640, 360)" }));
    EXPECT_EQ(output().PIPIsRrunning, 1); // a clip in the box changes nothing of the flag
}

// The fade's timer runs it to its end while the window's events run on, and
// a window closed in the middle of a fade ends it.
TEST_F(PictureInPicture, TheFadeRunsOnTheEventLoopAndEndsWithTheWindow)
{
    output();
    Links::call(&LiveLink::StartPIP);
    EXPECT_TRUE(serveUntil([this] { return !live().tmrPipFade->isActive(); }, 5000));
    EXPECT_EQ(takeCalls().last(), "SetLayerAlpha(11, 255)");

    Links::call(&LiveLink::HidePIP);
    closeOutput();
    serveUntil([] { return false; }, 100);
    EXPECT_EQ(LiveOutput::current(), nullptr);
}
