// Picture-in-picture of live input 1 on the clip layer.
#include "LiveFixture.h"
#include "engine/LiveLink.h"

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

    static QStringList alphas(std::initializer_list<int> from, int to, int step)
    {
        QStringList lines;
        for (int a : from)
            for (int alpha = a; step > 0 ? alpha <= to : alpha > to; alpha += step)
                lines << QString("SetLayerAlpha(11, %1)").arg(alpha);
        return lines;
    }
};

}

TEST_F(PictureInPicture, StartThenHideFadesInAndOutInOrder)
{
    int pauses = 0;
    live().pause = [&](int ms) { pauses += ms; };
    takeCalls();
    Links::call(&LiveLink::StartPIP);
    QStringList expected { "SetCaptureLayer(11, 2, 1, 640, 480, 0, 0, -1, 0, 0, 0, -5, 0)",
        "SetLayerRect(11, 400, 30, 240, 180, 720, 576)" };
    expected << alphas({ 0 }, 255, 5) << "SetLayerAlpha(11, 255)";
    EXPECT_EQ(expected.size(), 2 + 52 + 1);
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_EQ(output().PIPIsRrunning, 1);
    EXPECT_EQ(pauses, 52 * 10);

    pauses = 0;
    Links::call(&LiveLink::HidePIP);
    QStringList hide = alphas({ 255 }, 0, -10);
    EXPECT_EQ(hide.size(), 26);
    hide << "SetCaptureLayer(11, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
    EXPECT_EQ(takeCalls(), hide);
    EXPECT_EQ(output().PIPIsRrunning, 0);
    EXPECT_EQ(pauses, 26 * 10);

    // Hiding with nothing in the box still runs the whole fade and the
    // removal, but waits for nothing: every spot ad's start hides the overlays.
    pauses = 0;
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(takeCalls(), hide);
    EXPECT_EQ(output().PIPIsRrunning, 0);
    EXPECT_EQ(pauses, 0);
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

TEST_F(PictureInPicture, WaitingEventsRunBetweenStepsAndAClosedWindowEndsTheFade)
{
    output();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    live().StartPIP();
    EXPECT_GE(ticks, 50);

    // The operator stops the session in the middle of a fade.
    QTimer::singleShot(0, [this] { closeOutput(); });
    Links::call(&LiveLink::HidePIP);
    EXPECT_EQ(LiveOutput::current(), nullptr);
}
