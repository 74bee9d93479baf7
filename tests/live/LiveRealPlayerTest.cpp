// Live inputs on the real player: a network stream and a capture input.
#include "LiveFixture.h"
#include "live/LivePanel.h"
#include "media/CadmerDevices.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "support/HeldTeardown.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>
#include <QWidget>

namespace {

// The number of distinct colours on a coarse grid of the frame: a test
// pattern shows many, a black or one-colour frame one.
int colours(const QImage& frame)
{
    QSet<QRgb> seen;
    for (int y = 8; y < frame.height(); y += frame.height() / 8)
        for (int x = 8; x < frame.width(); x += frame.width() / 8)
            seen.insert(frame.pixel(x, y) & 0xF0F0F0);
    return int(seen.size());
}

// Whether a pixel is `colour`, give or take what the video's colour
// conversion and the JPEG coding change.
bool near(QColor pixel, QColor colour)
{
    return std::abs(pixel.red() - colour.red()) <= 40 && std::abs(pixel.green() - colour.green()) <= 40
        && std::abs(pixel.blue() - colour.blue()) <= 40;
}

// A port on the loopback that nothing listens on now.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

class LiveOnTheRealPlayer : public LiveFixture {
protected:
    LiveOnTheRealPlayer()
    {
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        auto* real = new CadmerPlayer;
        real->widget()->resize(720, 576);
        m_player = real;
        m_window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(real), std::make_unique<CadmerDouble>());
        LiveOutput::attach(*m_window);
        QObject::connect(real, &Cadmer::MediaStarted, [this] { ++started; });
        QObject::connect(real, &Cadmer::MediaEnded, [this] { ++ended; });
    }
    ~LiveOnTheRealPlayer() override
    {
        m_window.reset();
        CadmerDevices::clearTables();
        MpvPlayer::setGlobalOptions({});
        if (sender.state() != QProcess::NotRunning) {
            sender.kill();
            sender.waitForFinished(2000);
        }
    }

    // Frames are composed until one shows the pattern.
    bool patternOnAir()
    {
        return serveUntil([this] { return colours(m_player->composeNextFrame()) >= 6; }, 15000);
    }

    // A stand-in capture card: green on its left half, red on its right.
    void greenScreenCard()
    {
        CadmerDevices::setTable(0,
            { { "Studio Camera",
                "av://lavfi:color=c=0x00FF00:size=320x240:rate=25,"
                "drawbox=x=160:y=0:w=160:h=240:color=0xFF0000:t=fill" } });
        CadmerDevices::setTable(1, {});
        Settings.live.InCardNo = 0;
        Settings.live.InWidth = 320;
        Settings.live.InHeight = 240;
    }

    // Input 1 keyed on green over a full-frame blue background picture.
    void blueBackgroundKeyedOnGreen()
    {
        QImage studio(720, 576, QImage::Format_RGB32);
        studio.fill(Qt::blue);
        QDir().mkpath(local("Pellior3/Backgrounds"));
        ASSERT_TRUE(studio.save(local("Pellior3/Backgrounds/Studio.jpg")));
        Settings.live.ChromaImage[0] = "C:\\Pellior3\\Backgrounds\\Studio.jpg";
        Settings.live.ChromaColor[0] = "65280";
        Settings.live.ChromaTolerance[0] = 60;
    }

    // Frames are composed until the left half shows `left` and the right half `right`.
    bool halvesOnAir(QColor left, QColor right)
    {
        return serveUntil(
            [&] {
                const QImage& frame = m_player->composeNextFrame();
                return near(frame.pixelColor(100, 300), left) && near(frame.pixelColor(620, 300), right);
            },
            15000);
    }

    CadmerPlayer* m_player;
    std::unique_ptr<frmPlay> m_window;
    QProcess sender;
    int started = 0;
    int ended = 0;
};

}

TEST_F(LiveOnTheRealPlayer, StreamInputOneGoesOnAirThroughLiveStart)
{
    const quint16 port = freeUdpPort();
    sender.start("ffmpeg",
        { "-v", "error", "-re", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "30", "-c:v",
            "mpeg2video", "-f", "mpegts", QString("udp://127.0.0.1:%1?pkt_size=1316").arg(port) });
    ASSERT_TRUE(sender.waitForStarted(5000));
    Settings.live.UseIPLive = 1;
    Settings.live.IPAddress1 = QString("udp://127.0.0.1:%1").arg(port);
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    ASSERT_TRUE(live.tmrReadIPStream->isActive());
    live.tmrReadIPStream_Timer();
    EXPECT_TRUE(serveUntil([this] { return started > 0; }, 15000));
    EXPECT_TRUE(patternOnAir());
    EXPECT_EQ(Live.StreamLost, 0);
}

TEST_F(LiveOnTheRealPlayer, CaptureInputOneFromAStandInDeviceAndATimedAdOverIt)
{
    CadmerDevices::setTable(0, { { "Test Pattern", "av://lavfi:testsrc=size=320x240:rate=25" } });
    CadmerDevices::setTable(1, {});
    const QString ad = local("Ads/Spot.mpg");
    ASSERT_TRUE(makeClip(ad, { .video = "color=c=red:size=320x240:rate=25", .seconds = 1, .tone = false }));
    Settings.live.InCardNo = 0;
    Settings.live.InWidth = 320;
    Settings.live.InHeight = 240;
    operatorWindow();
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    EXPECT_EQ(Live.CaptureCardInUse[0], 1);
    EXPECT_TRUE(serveUntil([this] { return started > 0; }, 15000));
    EXPECT_TRUE(patternOnAir());

    // A clip on the clip layer ends with the player's media-ended event, which
    // ends the break and returns to the capture.
    PlaylistFile::write("C:\\Pellior3\\LiveAdList.ref", {});
    live.lstAds4Live << "Spot.mpg";
    live.tmrAds4Live_Timer();
    ASSERT_EQ(live.LiveAdBreakActive(), 1);
    live.tmrJustAsecBeforeIstartAds_Timer();
    EXPECT_TRUE(serveUntil([&live] { return live.LiveAdBreakActive() == 0; }, 15000));
    EXPECT_GT(ended, 0);
    EXPECT_EQ(Session.ClipOverLive, 0);
    EXPECT_TRUE(live.tmrAds4Live->isActive());
    EXPECT_TRUE(patternOnAir());
}

// The capture of input 1 is the video of its layer: keyed over its background
// picture on the layer under it, sized, hidden and unkeyed through that layer.
TEST_F(LiveOnTheRealPlayer, CaptureInputOneIsKeyedOverItsBackgroundOnItsLayer)
{
    greenScreenCard();
    blueBackgroundKeyedOnGreen();
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    EXPECT_EQ(m_player->mainVideoLayer(), 3);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::red)) << "the green half shows the background";

    // The layer's settings are the capture's.
    live.player().SetLayerRect(3, 0, 0, 360, 576, 720, 576);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::blue)) << "the capture fills the left half alone";
    live.player().SetLayerRect(3, 0, 0, 720, 576, 720, 576);
    live.player().SetLayerAlpha(3, 0);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::blue));
    live.player().SetLayerAlpha(3, 255);
    live.player().SetChromaKey(3, -1, -1);
    EXPECT_TRUE(halvesOnAir(Qt::green, Qt::red));
    // The main video's own key is another one.
    live.StopChroma(0);
    EXPECT_TRUE(halvesOnAir(Qt::green, Qt::red));
}

// A break of two timed ads: the first over live on the clip layer, the second
// on the main source in place of the capture, in front of the backgrounds;
// then the capture is back on its layer under its key.
TEST_F(LiveOnTheRealPlayer, CaptureInputOneComesBackKeyedAfterABreakOfTwoAds)
{
    greenScreenCard();
    blueBackgroundKeyedOnGreen();
    ASSERT_TRUE(makeClip(local("Ads/First.mpg"),
        { .video = "color=c=yellow:size=320x240:rate=25", .seconds = 1, .tone = false }));
    ASSERT_TRUE(makeClip(local("Ads/Second.mpg"),
        { .video = "color=c=white:size=320x240:rate=25", .seconds = 1, .tone = false }));
    operatorWindow();
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    ASSERT_TRUE(halvesOnAir(Qt::blue, Qt::red));

    PlaylistFile::write("C:\\Pellior3\\LiveAdList.ref", {});
    live.lstAds4Live << "First.mpg"
                     << "Second.mpg";
    live.tmrAds4Live_Timer();
    live.tmrJustAsecBeforeIstartAds_Timer();
    EXPECT_TRUE(halvesOnAir(Qt::yellow, Qt::yellow));
    EXPECT_TRUE(halvesOnAir(Qt::white, Qt::white)) << "the second ad covers the backgrounds";
    EXPECT_EQ(m_player->mainVideoLayer(), 0);
    EXPECT_EQ(live.LiveAdBreakActive(), 1);

    EXPECT_TRUE(serveUntil([&live] { return live.LiveAdBreakActive() == 0; }, 15000));
    EXPECT_EQ(m_player->mainVideoLayer(), 3);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::red));
    EXPECT_EQ(Live.CaptureCardInUse[0], 1);
    EXPECT_TRUE(live.tmrAds4Live->isActive());
}

// A video background plays once; its end is no end of what is on air: the
// queue does not move on, the capture stays keyed over the background.
TEST_F(LiveOnTheRealPlayer, AVideoBackgroundThatEndsLeavesInputOneOnAir)
{
    greenScreenCard();
    ASSERT_TRUE(makeClip(local("Pellior3/Backgrounds/Studio.mpg"),
        { .video = "color=c=yellow:size=720x576:rate=25", .seconds = 1, .tone = false }));
    Settings.live.ChromaImage[0] = "C:\\Pellior3\\Backgrounds\\Studio.mpg";
    Settings.live.ChromaColor[0] = "65280";
    Settings.live.ChromaTolerance[0] = 60;
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    EXPECT_TRUE(halvesOnAir(Qt::yellow, Qt::red));
    MpvPlayer* background = m_player->layerPlayer(2);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(serveUntil([background] { return background->hasEnded(); }, 15000));
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(m_player->mainVideoLayer(), 3);
    EXPECT_TRUE(halvesOnAir(Qt::yellow, Qt::red));
}

// A stream that cannot be opened is named in the log without its user name and password.
TEST_F(LiveOnTheRealPlayer, StreamCredentialsStayOutOfTheLog)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    Settings.live.UseIPLive = 1;
    Settings.live.IPAddress1 = QString("http://operator:s3cret@127.0.0.1:%1/live.m3u8").arg(closedPort);
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    live.tmrReadIPStream_Timer();
    const bool failed = serveUntil([] { return logged.join('\n').contains("Failed to open"); }, 15000);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(failed) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.join('\n').contains(QString("127.0.0.1:%1/live.m3u8").arg(closedPort)));
    EXPECT_FALSE(logged.join('\n').contains("s3cret"));
    EXPECT_FALSE(logged.join('\n').contains("operator"));
}

// Input 2 stands over input 1: its capture keyed over its own background on
// the layers above; hidden, it shows input 1 keyed over its background again.
TEST_F(LiveOnTheRealPlayer, InputTwoIsKeyedOverItsBackgroundAboveInputOne)
{
    greenScreenCard();
    CadmerDevices::setTable(0,
        { CadmerDevices::videoInputs().value(0),
            { "Second Camera",
                "av://lavfi:color=c=0x00FF00:size=320x240:rate=25,"
                "drawbox=x=160:y=0:w=160:h=240:color=0xFFFF00:t=fill" } });
    blueBackgroundKeyedOnGreen();
    QImage white(720, 576, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(local("Pellior3/Backgrounds/White.jpg")));
    Settings.live.InCardNo2 = 1;
    Settings.live.ChromaImage[1] = "C:\\Pellior3\\Backgrounds\\White.jpg";
    Settings.live.ChromaColor[1] = "65280";
    Settings.live.ChromaTolerance[1] = 60;
    LiveOutput& live = *LiveOutput::current();
    live.LiveStart();
    live.ShowTVNo2();
    EXPECT_EQ(Live.CaptureCardInUse[1], 1);
    EXPECT_TRUE(halvesOnAir(Qt::white, Qt::yellow));
    live.player().SetLayerAlpha(4, 0);
    live.player().SetLayerAlpha(5, 0);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::red));
}

// A card of the device list that is a network source (an encoder on the
// studio network) is captured and keyed like a local device.
TEST_F(LiveOnTheRealPlayer, ACaptureCardThatIsAStreamAddressIsKeyedLikeADevice)
{
    const quint16 port = freeUdpPort();
    sender.start("ffmpeg",
        { "-v", "error", "-re", "-f", "lavfi", "-i",
            "color=c=0x00FF00:size=320x240:rate=25,drawbox=x=160:y=0:w=160:h=240:color=0xFF0000:t=fill", "-t",
            "30", "-c:v", "mpeg2video", "-q:v", "2", "-f", "mpegts",
            QString("udp://127.0.0.1:%1?pkt_size=1316").arg(port) });
    ASSERT_TRUE(sender.waitForStarted(5000));
    greenScreenCard();
    CadmerDevices::setTable(0, { { "Studio Encoder", QString("udp://127.0.0.1:%1").arg(port) } });
    blueBackgroundKeyedOnGreen();
    LiveOutput::current()->LiveStart();
    EXPECT_EQ(m_player->mainVideoLayer(), 3);
    EXPECT_TRUE(halvesOnAir(Qt::blue, Qt::red));
}

// The picture-in-picture over a playing entry: its start and its hide return
// at once, the box fading in and out on the frame clock as the frames go on,
// and the capture goes with the box.
TEST_F(LiveOnTheRealPlayer, ThePictureInPictureFadesInAndOutAsTheFramesGoOn)
{
    greenScreenCard();
    Settings.positions.WLIVELEFT = 400;
    Settings.positions.WLIVETOP = 30;
    Settings.positions.WLIVEWIDTH = 240;
    Settings.positions.WLIVEHEIGHT = 180;
    ASSERT_TRUE(makeClip(local("Media/Movies/Blue.mpg"),
        { .video = "color=c=blue:size=720x576:rate=25", .seconds = 20, .tone = false }));
    m_player->Open("C:\\Media\\Movies\\Blue.mpg", 0, 0, 0);
    m_player->Play();
    ASSERT_TRUE(m_player->waitForMainFrame(5000));
    // The box's halves: the card's green and red.
    const auto boxOnAir = [this](QColor left, QColor right) {
        return serveUntil(
            [&] {
                const QImage& frame = m_player->composeNextFrame();
                return near(frame.pixelColor(460, 120), left) && near(frame.pixelColor(580, 120), right);
            },
            15000);
    };
    LiveOutput& live = *LiveOutput::current();
    live.StartPIP();
    EXPECT_TRUE(live.tmrPipFade->isActive()) << "the start waited for its fade";
    EXPECT_TRUE(boxOnAir(Qt::green, Qt::red));
    EXPECT_TRUE(serveUntil([&live] { return !live.tmrPipFade->isActive(); }, 5000));

    // The capture's end, held here, is no part of the hide: the box goes
    // while its capture is still ending, and comes back on the same card.
    QSemaphore release;
    {
        const HeldTeardown held([&release] { release.tryAcquire(1, 10000); });
        live.HidePIP();
        EXPECT_TRUE(live.tmrPipFade->isActive()) << "the hide waited for its fade";
        EXPECT_NE(m_player->layerPlayer(11), nullptr);
        EXPECT_TRUE(boxOnAir(Qt::blue, Qt::blue));
        EXPECT_TRUE(serveUntil([this] { return m_player->layerPlayer(11) == nullptr; }, 5000));
        EXPECT_TRUE(MpvTeardown::isEnding(CadmerDevices::videoInputs().first().address));
        release.release();
    }
    live.StartPIP();
    EXPECT_TRUE(boxOnAir(Qt::green, Qt::red));
}
