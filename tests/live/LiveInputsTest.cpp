// Live inputs 1-4 on the output window.
#include "LiveFixture.h"
#include "engine/LiveLink.h"
#include "engine/NowNextBar.h"
#include "engine/PlayoutQueue.h"
#include "support/LoggedLines.h"

#include <QFile>
#include <QTimer>
#include <QtEndian>

namespace {

class LiveInputsOnAir : public LiveFixture {
protected:
    LiveInputsOnAir()
    {
        Settings.live.InCardNo = 1;
        Settings.live.InputNo = 2;
        Settings.live.InWidth = 720;
        Settings.live.InHeight = 576;
        Settings.live.InInterlace = 1;
        Settings.live.AudioCardNo = 100;
        Settings.live.ChromaColor[0] = "65280";
        Settings.live.ChromaTolerance[0] = 40;
        Settings.live.IPAddress1 = "rtsp://user:secret@10.0.0.5/live";
        Settings.live.YTAddress1 = "10.1.1.1";
    }
};

}

TEST_F(LiveInputsOnAir, CaptureInputOneStartsKeyedOverItsBackgrounds)
{
    writePicture("Pellior3/Backgrounds/Studio.JPG");
    writePicture("Pellior3/Backgrounds/Wall.bmp", Qt::red);
    Settings.live.ChromaImage[0] = "C:\\Pellior3\\Backgrounds\\Studio.JPG";
    Settings.live.MontageBG = "C:\\Pellior3\\Backgrounds\\Wall.bmp";
    output().nowNextBar().tmrBARSSHOW->start();
    takeCalls();
    live().StartTV();
    EXPECT_EQ(takeCalls(),
        QStringList({ "NewsOption = 1", "InputInterlaced = 1", "Open(\"-1\", 0, 0, 0)",
            "StartCapture(1, 2, 720, 576, 100, 0)", "Play()", "SetLayerRect(3, 0, 0, 720, 576, 720, 576)",
            "SetPictureLayer(2, Picture(32x24), 0, 0, -1, 255, 0, 0)", "SetChromaKey(3, 65280, 40)",
            "SetPictureLayer(1, Picture(32x24), 0, 0, -1, 255, 0, 0)" }));
    EXPECT_EQ(player().layer(1)->picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Session.LiveSessionActive, 1);
    EXPECT_EQ(Live.CaptureCardInUse[1], 1);
    EXPECT_TRUE(Live.InputOnAir[0]);
    EXPECT_EQ(Live.ChromaOnStartPending, 1);
    EXPECT_EQ(Live.LiveWindowPlaced, 1);
    EXPECT_TRUE(live().tmrAds4Live->isActive());
    EXPECT_FALSE(output().nowNextBar().tmrBARSSHOW->isActive());
    EXPECT_EQ(overlayCalls, QStringList({ "EnableLogos" }));

    // A second start on the same window does not place it again.
    output().move(300, 0);
    live().StartTV();
    EXPECT_EQ(output().x(), 300);
}

TEST_F(LiveInputsOnAir, BackgroundOfInputOneByItsEnding)
{
    struct Case {
        const char* path;
        const char* call; // nullptr: no background call
    };
    writePicture("Pellior3/Backgrounds/a.jpg");
    const Case cases[] = {
        { "C:\\Pellior3\\Backgrounds\\a.jpg", "SetPictureLayer(2, Picture(32x24), 0, 0, -1, 255, 0, 0)" },
        { "C:\\Pellior3\\Backgrounds\\b.avi",
            "SetMediaLayer(2, \"C:\\Pellior3\\Backgrounds\\b.avi\", 0, 0, -1, 255, 0)" },
        { "C:\\Pellior3\\Backgrounds\\c.MPG",
            "SetMediaLayer(2, \"C:\\Pellior3\\Backgrounds\\c.MPG\", 0, 0, -1, 255, 0)" },
        { "C:\\Pellior3\\Backgrounds\\d.jpeg", nullptr },
        { "", nullptr },
    };
    for (const Case& c : cases) {
        Settings.live.ChromaImage[0] = c.path;
        output();
        takeCalls();
        live().StartTV();
        const QStringList calls = takeCalls();
        const int key = calls.indexOf("SetChromaKey(3, 65280, 40)");
        EXPECT_GE(key, 0) << c.path;
        EXPECT_EQ(calls.at(key - 1), c.call ? QString(c.call) : "SetLayerRect(3, 0, 0, 720, 576, 720, 576)")
            << c.path;
        closeOutput();
    }
}

// A background whose header claims 60000 x 60000 pixels is refused unread at
// every live start and named as damaged in the log once.
TEST_F(LiveInputsOnAir, ABackgroundWithALyingHeaderIsNamedOnce)
{
    writePicture("Pellior3/Backgrounds/Lying.bmp");
    QFile file(local("Pellior3/Backgrounds/Lying.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bmp = file.readAll();
    qToLittleEndian<qint32>(60000, bmp.data() + 18); // width
    qToLittleEndian<qint32>(60000, bmp.data() + 22); // height
    file.seek(0);
    file.write(bmp);
    file.close();
    Settings.live.MontageBG = "C:\\Pellior3\\Backgrounds\\Lying.bmp";
    const LoggedLines log;
    for (int start = 0; start < 2; ++start) {
        output();
        live().StartTV();
        closeOutput();
    }
    EXPECT_EQ(log.with("Damaged file C:\\Pellior3\\Backgrounds\\Lying.bmp").size(), 1)
        << log.all().join('\n').toStdString();
    EXPECT_TRUE(log.with("Rejecting").isEmpty()) << log.all().join('\n').toStdString();
}

TEST_F(LiveInputsOnAir, StreamInputOneOpensAndPlaysTwoSecondsLater)
{
    Settings.live.UseIPLive = 1;
    Settings.live.ChromaImage[0] = "C:\\x.jpg";
    output().nowNextBar().tmrBARSSHOW->start();
    takeCalls();
    live().StartTV();
    EXPECT_EQ(takeCalls(), QStringList({ "Open(\"rtsp://user:secret@10.0.0.5/live\", 0, 0, 0)" }));
    EXPECT_TRUE(live().tmrReadIPStream->isActive());
    EXPECT_FALSE(live().tmrAds4Live->isActive());
    EXPECT_FALSE(output().nowNextBar().tmrBARSSHOW->isActive());
    EXPECT_EQ(Live.LiveWindowPlaced, 0);
    EXPECT_EQ(Session.LiveSessionActive, 1);
    EXPECT_TRUE(Live.InputOnAir[0]);
    live().tmrReadIPStream_Timer();
    EXPECT_EQ(takeCalls(), QStringList({ "Play()" }));
    EXPECT_FALSE(live().tmrReadIPStream->isActive());
}

TEST_F(LiveInputsOnAir, StreamAddressOfAVideoPageOpensItsResolvedLink)
{
    struct Case {
        const char* address;
        const char* resolved;
        const char* opened; // nullptr: refused
    };
    const Case cases[] = {
        { "rtsp://10.0.0.5/live", "", "rtsp://10.0.0.5/live" },
        { "https://www.YouTube.com/watch?v=x", "https://cdn.example/index.M3u8",
            "https://cdn.example/index.M3u8" },
        { "https://youtube.com/watch?v=x", "https://cdn.example/index.mp4", nullptr },
        { "https://youtube.com/watch?v=x", "10.1.1.1", nullptr },
    };
    Settings.live.UseIPLive = 1;
    for (const Case& c : cases) {
        Settings.live.IPAddress1 = c.address;
        Settings.live.YTAddress1 = c.resolved;
        MessageSink::clear();
        output();
        takeCalls();
        live().PlayIPStream();
        if (c.opened) {
            EXPECT_EQ(takeCalls(), QStringList({ QString("Open(\"%1\", 0, 0, 0)").arg(c.opened) }))
                << c.address;
            EXPECT_TRUE(live().tmrReadIPStream->isActive());
        } else {
            // Nothing is opened, and no play follows the message.
            EXPECT_EQ(MessageSink::shown(), QStringList({ "Invalid Youtube Link" }));
            EXPECT_TRUE(takeCalls().isEmpty());
            EXPECT_FALSE(live().tmrReadIPStream->isActive());
        }
        closeOutput();
    }
}

TEST_F(LiveInputsOnAir, LostStreamIsOpenedAgainUntilMediaStarts)
{
    App.EditionNews = 0;
    App.EditionLive = 1;
    Settings.live.UseIPLive = 1;
    output();
    takeCalls();
    // The queue's end of media hands a lost stream to the live inputs.
    output().queue().Cadmer1_MediaEnded();
    EXPECT_EQ(Live.StreamLost, 1);
    EXPECT_TRUE(live().tmrCheckStreamConnection->isActive());
    live().tmrCheckStreamConnection_Timer();
    live().tmrCheckStreamConnection_Timer();
    EXPECT_EQ(takeCalls().count("Open(\"rtsp://user:secret@10.0.0.5/live\", 0, 0, 0)"), 2);
    emit player().MediaStarted();
    EXPECT_EQ(Live.StreamLost, 0);
    EXPECT_FALSE(live().tmrCheckStreamConnection->isActive());
    EXPECT_EQ(overlayCalls, QStringList({ "refreshLogos" }));

    // During a break of timed ads the end of media is the ad's.
    output().queue().AdsInLive = true;
    output().queue().Cadmer1_MediaEnded();
    EXPECT_EQ(Live.StreamLost, 0);
}

TEST_F(LiveInputsOnAir, FirstMediaStartAfterCaptureHidesTheClipLayerOnceTheToleranceCounts)
{
    Settings.live.ChromaTolerance[0] = 0;
    output();
    live().StartTV();
    takeCalls();
    emit player().MediaStarted();
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(Live.ChromaOnStartPending, 1);
    Settings.live.ChromaTolerance[0] = 30;
    emit player().MediaStarted();
    EXPECT_EQ(takeCalls(), QStringList({ "SetLayerAlpha(11, 0)" }));
    EXPECT_EQ(Live.ChromaOnStartPending, 0);
    emit player().MediaStarted();
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(LiveInputsOnAir, InputsTwoToFourGoOnTheirLayers)
{
    writePicture("Pellior3/Backgrounds/two.jpg");
    Settings.live.ChromaImage[1] = "C:\\Pellior3\\Backgrounds\\two.jpg";
    Settings.live.ChromaColor[1] = "255";
    Settings.live.ChromaTolerance[1] = 12;
    Settings.live.UseIPLive2 = 1;
    Settings.live.IPAddress2 = "udp://239.0.0.1:1234";
    Settings.live.ChromaImage[2] = "C:\\Pellior3\\Backgrounds\\three.avi";
    Settings.live.ChromaColor[2] = "0";
    Settings.live.InCardNo3 = 2;
    Settings.live.InputNo3 = 1;
    Settings.live.ChromaColor[3] = "16711680";
    Settings.live.InCardNo4 = 7; // not in the device list
    output();
    takeCalls();
    live().ShowTVNo2();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetPictureLayer(4, Picture(32x24), 0, 0, -1, 0, 0, 0)",
            "SetMediaLayer(5, \"udp://239.0.0.1:1234\", 0, 0, 0, 0, 0)", "SetLayerAlpha(4, 255)",
            "SetChromaKey(5, 255, 12)" }));
    EXPECT_EQ(Live.CaptureCardInUse, (std::array<qint16, 10> {}));
    live().ShowTVNo3();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(6, \"C:\\Pellior3\\Backgrounds\\three.avi\", 0, 0, -1, 0, 0)",
            "SetCaptureLayer(7, 2, 1, 720, 576, 0, 0, -1, 255, 0, 0, -5, 0)", "SetLayerAlpha(6, 255)",
            "SetChromaKey(7, 0, 0)" }));
    EXPECT_EQ(Live.CaptureCardInUse[2], 1);
    // A card the player does not list is reported and not captured from.
    live().ShowTVNo4();
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetPictureLayer(8, 0, 0, 0, -1, 0, 0, 0)", "SetLayerAlpha(8, 255)",
            "SetChromaKey(9, 16711680, 0)" }));
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "Live input 4: capture card 7 is not in the list of video devices" }));
    EXPECT_EQ(Live.InputOnAir, (std::array<bool, 4> { false, true, true, true }));

    live().StopLive();
    EXPECT_EQ(Live.CaptureCardInUse, (std::array<qint16, 10> {}));
    EXPECT_EQ(Live.InputOnAir, (std::array<bool, 4> {}));
    EXPECT_EQ(LiveOutput::current(), nullptr);
}

TEST_F(LiveInputsOnAir, CardOutsideTheDeviceListIsReportedNotIndexed)
{
    for (qint16 card : { qint16(-1), qint16(3), qint16(12) }) {
        Settings.live.InCardNo = card;
        MessageSink::clear();
        output();
        takeCalls();
        live().StartTV();
        const QStringList calls = takeCalls();
        EXPECT_FALSE(calls.join('|').contains("StartCapture")) << card;
        EXPECT_TRUE(calls.contains("Play()")) << card;
        EXPECT_EQ(MessageSink::shown(),
            QStringList(
                { QString("Live input 1: capture card %1 is not in the list of video devices").arg(card) }));
        EXPECT_EQ(Live.CaptureCardInUse, (std::array<qint16, 10> {}));
        closeOutput();
    }
}

TEST_F(LiveInputsOnAir, StopChromaRemovesOnlyTheMainVideosKey)
{
    output();
    takeCalls();
    for (int input : { 1, 2, 3 })
        live().StopChroma(input);
    EXPECT_TRUE(takeCalls().isEmpty());
    live().StopChroma(0);
    EXPECT_EQ(takeCalls(), QStringList({ "SetChromaKey(-1, -1, -1)" }));
    // The start of a playlist item without the chroma setting goes through the link.
    output().queue().StartItemOnAir();
    EXPECT_EQ(takeCalls().first(), "SetChromaKey(-1, -1, -1)");
}

TEST_F(LiveInputsOnAir, LiveStartShowsMagicBarsOnlyOutsideAdsAndWhenNotShowing)
{
    Settings.playout.ShowMagicBars = 1;
    output().queue().PLAYINGFILLER = true;
    live().LiveStart();
    EXPECT_FALSE(output().queue().PLAYINGFILLER);
    EXPECT_EQ(Session.OnAirFlag, 1);
    EXPECT_TRUE(output().tmrGapToShowControls->isActive());
    EXPECT_EQ(overlayCalls.count("showMagicBarsNow"), 1);
    output().queue().PLAYINGSPOTADSCURRENTLY = true;
    live().LiveStart();
    output().queue().PLAYINGSPOTADSCURRENTLY = false;
    static_cast<RecordingOverlays&>(Links::get<OverlaysLink>()).magicBars = 1;
    live().LiveStart();
    EXPECT_EQ(overlayCalls.count("showMagicBarsNow"), 1);
}

TEST_F(LiveInputsOnAir, LiveSessionLoadOfTheOutputWindowStartsInputOne)
{
    for (const char* folder : { "Pellior3/info1", "Pellior3/MP3", "Pellior3/logos1" })
        QDir().mkpath(local(folder));
    Session.LiveSessionRequested = 1;
    Live.LiveWindowPlaced = 1;
    auto* double1 = new CadmerDouble;
    double1->setDeviceList(0, "One;Two;");
    frmPlay window(std::unique_ptr<Cadmer>(double1), std::make_unique<CadmerDouble>());
    window.Form_Load();
    ASSERT_EQ(LiveOutput::current(), window.findChild<LiveOutput*>());
    EXPECT_EQ(Live.LiveWindowPlaced, 1); // the load reset it, and the start placed the window
    EXPECT_EQ(double1->main().capture, "1;2;720;576;100");
    EXPECT_EQ(Live.CaptureCardInUse[1], 1);
    window.Form_Unload();
    EXPECT_EQ(Live.CaptureCardInUse[1], 0);
    EXPECT_EQ(LiveOutput::current(), nullptr);
}

TEST(LiveState, DeviceNamesAndLoggableAddresses)
{
    EXPECT_EQ(LiveInputs::deviceNames("One;Two;"), QStringList({ "One", "Two" }));
    EXPECT_EQ(LiveInputs::deviceNames("One;Two"), QStringList({ "One" }));
    EXPECT_EQ(LiveInputs::deviceNames(""), QStringList());
    EXPECT_EQ(LiveInputs::deviceNames("Error: no device"), QStringList());
    // The user name and password never reach the log, whether or not the address is a valid URL.
    const std::pair<const char*, const char*> addresses[] = {
        { "rtsp://user:secret@10.0.0.5:554/live", "rtsp://10.0.0.5:554/live" },
        { "udp://239.0.0.1:1234", "udp://239.0.0.1:1234" },
        { "rtsp://user:p@ss@10.0.0.5/live", "rtsp://10.0.0.5/live" },
        { "rtsp://user:se cret@10.0.0.5/live", "rtsp://10.0.0.5/live" },
        { "rtsp://user:secret@[::1/live", "rtsp://[::1/live" },
        { "user:secret@10.0.0.5:554", "10.0.0.5:554" },
        { "https://www.youtube.com/@news/live", "https://www.youtube.com/@news/live" },
        { "/streams/a@b", "/streams/a@b" },
    };
    for (const auto& [address, logged] : addresses)
        EXPECT_EQ(LiveInputs::loggable(address), logged);
}
