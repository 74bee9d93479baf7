// Live inputs on the real player: a network stream and a capture input.
#include "LiveFixture.h"
#include "live/LivePanel.h"
#include "platform/CadmerDevices.h"
#include "platform/CadmerPlayer.h"
#include "platform/MpvPlayer.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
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
        LiveOutput::attach(*m_window).pause = [](int) {};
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
