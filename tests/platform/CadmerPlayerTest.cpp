#include "CadmerTestMedia.h"
#include "common/TempDrives.h"
#include "platform/CadmerPlayer.h"
#include "platform/MpvPlayer.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct EventCounts {
    int mediaEnded = 0, rangeEnded = 0, mediaStarted = 0;
    QList<int> sequenceEnded;

    explicit EventCounts(Cadmer& player)
    {
        QObject::connect(&player, &Cadmer::MediaEnded, [this] { ++mediaEnded; });
        QObject::connect(&player, &Cadmer::RangeEnded, [this] { ++rangeEnded; });
        QObject::connect(&player, &Cadmer::MediaStarted, [this] { ++mediaStarted; });
        QObject::connect(&player, &Cadmer::SequenceEnded, [this](int layer) { sequenceEnded << layer; });
    }
};

int raisedNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}
}

TEST(CadmerPlayer, PlaysWholeMediaAndRaisesEachEventOnce)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(2);
    CadmerPlayer player;
    EventCounts events(player);
    player.Open(clip, 0, 0, 0);
    EXPECT_NEAR(player.Duration(), 2.0, 0.1);
    EXPECT_TRUE(player.MediaInfo().startsWith(clip + "%")) << player.MediaInfo().toStdString();
    EXPECT_TRUE(player.MediaInfo().contains("Video: h264")) << player.MediaInfo().toStdString();
    player.Play();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    serveUntil([] { return false; }, 200); // nothing more arrives
    EXPECT_EQ(events.mediaEnded, 1);
    EXPECT_EQ(events.rangeEnded, 0);
    EXPECT_EQ(events.mediaStarted, 1);
    EXPECT_NEAR(player.Position(), 2.0, 0.1);
}

TEST(CadmerPlayer, PlayRangeStartsAtFromAndEndsAtTill)
{
    const QString clip = CadmerTestMedia::instance().clip(4);
    CadmerPlayer player;
    EventCounts events(player);
    player.Open(clip, 1, 2, 0);
    EXPECT_NEAR(player.Duration(), 4.0, 0.1); // the whole media's length, as callers keep it
    ASSERT_TRUE(player.waitForMainFrame(5000));
    EXPECT_NEAR(player.Position(), 1.0, 0.05);
    player.Play();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(events.rangeEnded, 1);
    EXPECT_EQ(events.mediaEnded, 1);
    EXPECT_NEAR(player.Position(), 2.0, 0.1);

    // The preview's answer to the range end: stop, show the frame at one second.
    player.Stop();
    player.setPosition(1);
    ASSERT_TRUE(serveUntil([&] { return std::abs(player.Position() - 1.0) < 0.05; }));
}

TEST(CadmerPlayer, OpenRaisesFileNotFoundAndCannotOpen)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    EXPECT_EQ(raisedNumber([&] { player.Open(media.path("missing.mp4"), 0, 0, 0); }), Err::FileNotFound);
    QFile junk(media.path("junk.mp4"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a media file");
    junk.close();
    EXPECT_EQ(raisedNumber([&] { player.Open(junk.fileName(), 0, 0, 0); }), Err::InvalidCall);
    // The player still works after a failed open.
    player.Open(media.clip(2), 0, 0, 0);
    EXPECT_GT(player.Duration(), 1.5);
}

TEST(CadmerPlayer, LastFrameStaysUntilTheNextMediaShows)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.Open(media.picture(Qt::red), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    EXPECT_EQ(QColor(player.composeNextFrame().pixel(80, 60)).red(), 255);

    player.Open(media.picture(Qt::blue), 0, 0, 0);
    // Until the blue picture's first frame is ready the output keeps red, never black.
    const QImage& between = player.composeNextFrame();
    const QColor held(between.pixel(80, 60));
    EXPECT_TRUE(held == QColor(Qt::red) || held == QColor(Qt::blue)) << held.name().toStdString();
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    ASSERT_TRUE(serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 60)).blue() > 250; }));
}

TEST(CadmerPlayer, NextEntryOpensWhileTheLastFrameStaysOnAir)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.composeNextFrame(); // the players render at the output's size from the start
    EventCounts events(player);
    player.Open(media.clip(0.4), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    QImage onAir = player.composeNextFrame().copy();
    QList<MpvPlayer*> players { player.mainVideoPlayer() };
    for (const QColor& colour : { QColor(Qt::blue), QColor(Qt::green), QColor(Qt::red) }) {
        player.Open(media.picture(colour), 0, 0, 0);
        players << player.mainVideoPlayer();
        EXPECT_EQ(player.composeNextFrame(), onAir) << "the picture before stays on air";
        player.Play();
        // The first frame that differs is the new picture, never black between them.
        QColor changedTo;
        ASSERT_TRUE(serveUntil([&] {
            const QImage& frame = player.composeNextFrame();
            if (frame == onAir) return false;
            changedTo = frame.pixel(80, 60);
            return true;
        }));
        EXPECT_EQ(changedTo, colour);
        onAir = player.frame().copy();
    }
    // Two players take turns.
    EXPECT_NE(players[0], players[1]);
    EXPECT_EQ(players[0], players[2]);
    EXPECT_EQ(players[1], players[3]);
}

TEST(CadmerPlayer, EveryFrameOfTheMainVideoReachesTheOutput)
{
    const QString clip = CadmerTestMedia::instance().clip(2);
    CadmerPlayer player;
    QWidget monitor; // the output is composed while a window shows it
    player.SetMonitorWindow(0, &monitor);
    EventCounts events(player);
    player.Open(clip, 0, 0, 0);
    player.Play();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    EXPECT_GE(player.composedFrames(), 50u); // the clip's frames, each composed without being asked
    EXPECT_EQ(player.skippedMainFrames(), 0u);
    EXPECT_EQ(player.mainVideoPlayer()->droppedFrames(), 0);
    player.SetMonitorWindow(0, nullptr);
}

TEST(CadmerPlayer, OpensWindowsPathsOnTheirDrivesAndPassesStreamAddresses)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/Media/Clip.mp4";
    QDir().mkpath(drives.drive('C') + "/Media");
    ASSERT_TRUE(QFile::copy(CadmerTestMedia::instance().clip(2), local));
    CadmerPlayer player;
    player.Open("c:\\MEDIA\\clip.MP4", 0, 0, 0);
    EXPECT_NEAR(player.Duration(), 2.0, 0.1);
    player.Open(local, 0, 0, 0); // a local path is its own
    EXPECT_NEAR(player.Duration(), 2.0, 0.1);
    EXPECT_EQ(raisedNumber([&] { player.Open("c:\\Media\\gone.mp4", 0, 0, 0); }), Err::FileNotFound);
    EXPECT_EQ(Cadmer::localPath("rtsp://camera\\one/live"), "rtsp://camera\\one/live");
    EXPECT_EQ(raisedNumber([&] { player.Open("udp://127.0.0.1:5004", 0, 0, 0); }), 0);
    player.Close();
}

TEST(CadmerPlayer, MediaLayerLoopsOrEndsOnce)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    EventCounts events(player);
    player.SetMediaLayer(5, media.clip(0.4), 0, 0, -1, 255, 1);
    MpvPlayer* looping = player.layerPlayer(5);
    ASSERT_NE(looping, nullptr);
    // Three times the clip's ten frames, and still no end.
    ASSERT_TRUE(serveUntil([&] { return looping->frameCount() > 30; }));
    EXPECT_EQ(events.mediaEnded, 0);

    player.SetMediaLayer(6, media.clip(0.4), 0, 0, -1, 255, 0);
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(events.mediaEnded, 1);

    player.SetMediaLayer(5, "", 0, 0, 0, 0, 0);
    EXPECT_EQ(player.layerPlayer(5), nullptr);
    EXPECT_EQ(raisedNumber([&] { player.SetMediaLayer(7, media.path("gone.mp4"), 0, 0, -1, 255, 0); }),
        Err::FileNotFound);
}

TEST(CadmerPlayer, SequenceShowsOnePicturePerFrameAndEndsOnce)
{
    auto& media = CadmerTestMedia::instance();
    const QString folder = media.path("seq");
    QDir().mkpath(folder);
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
    for (int i = 0; i < 3; ++i) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colours[i]);
        picture.save(folder + QStringLiteral("/n%1.png").arg(i));
    }
    CadmerPlayer player;
    player.widget()->resize(32, 32);
    EventCounts events(player);
    player.SetSequenceLayer(30, folder + "\\*.png", 0, 0, -1, 255, 0);
    for (const QColor& colour : colours) {
        EXPECT_EQ(QColor(player.composeNextFrame().pixel(2, 2)), colour);
    }
    EXPECT_EQ(events.sequenceEnded, QList<int>({ 30 }));
    EXPECT_EQ(QColor(player.composeNextFrame().pixel(2, 2)), QColor(Qt::blue)); // the last picture stays
    EXPECT_EQ(events.sequenceEnded.size(), 1);

    player.SetSequenceLayer(30, folder + "/*.png", 0, 0, -1, 255, 1);
    for (int frame = 0; frame < 4; ++frame)
        player.composeNextFrame();
    EXPECT_EQ(QColor(player.frame().pixel(2, 2)), QColor(Qt::red)); // wrapped round to the first
    EXPECT_EQ(events.sequenceEnded.size(), 1);
    player.SetSequenceLayer(30, "", 0, 0, 0, 0, 0);
    EXPECT_EQ(QColor(player.composeNextFrame().pixel(2, 2)), QColor(Qt::black));
}

TEST(CadmerPlayer, MonitorWindowShowsTheOutput)
{
    CadmerPlayer player;
    player.widget()->resize(40, 30);
    QWidget monitor;
    monitor.resize(20, 15);
    player.SetMonitorWindow(0, &monitor);
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    player.SetPictureLayer(20, red, 0, 0, -1, 255, 0, 0);
    player.composeNextFrame();
    const QImage shown = monitor.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 7)), QColor(Qt::red));
    player.SetMonitorWindow(0, nullptr);
}

TEST(CadmerPlayer, DeviceListsAreNamesOrAnError)
{
    CadmerPlayer player;
    for (int kind : { 0, 1 }) {
        const QString list = player.DeviceList(kind);
        EXPECT_TRUE(list.startsWith("Error") || list.endsWith(";")) << list.toStdString();
    }
}

TEST(CadmerPlayer, LetterboxBandsAreBlackAfterAPictureOfAnotherShape)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.composeNextFrame();
    player.Open(media.picture(Qt::red, 160, 120), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    ASSERT_TRUE(serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 5)) == QColor(Qt::red); }));
    // 16:9 in 4:3 leaves bands of 15 lines above and below the picture.
    for (int round = 0; round < 3; ++round) {
        player.Open(media.clip(0.4, "320x180"), 0, 0, 0);
        player.Play();
        ASSERT_TRUE(player.waitForMainFrame(5000));
        serveUntil([] { return false; }, 100);
        const QImage& frame = player.composeNextFrame();
        for (const QPoint at : { QPoint(80, 5), QPoint(5, 114), QPoint(150, 0) })
            EXPECT_EQ(frame.pixel(at), qRgb(0, 0, 0)) << QColor::fromRgba(frame.pixel(at)).name(QColor::HexArgb).toStdString();
        player.Open(media.picture(Qt::red, 160, 120), 0, 0, 0);
        player.Play();
        ASSERT_TRUE(serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 5)) == QColor(Qt::red); }));
    }
}

// The clip over live ends this way: the end's handler clears the layer whose player raised it.
TEST(CadmerPlayer, HandlersMayRemoveThePlayerThatRaisedTheirEvent)
{
    auto& media = CadmerTestMedia::instance();
    const std::function<void(CadmerPlayer&)> clears[] = {
        [](CadmerPlayer& p) { p.SetMediaLayer(6, "", 0, 0, 0, 0, 0); },
        [](CadmerPlayer& p) { p.Close(); },
    };
    for (const auto& clear : clears) {
        CadmerPlayer player;
        int ended = 0;
        int started = 0;
        QObject::connect(&player, &Cadmer::MediaStarted, [&] {
            // The first layer is removed as soon as it starts, by the player it started on.
            if (++started == 1) clear(player);
        });
        QObject::connect(&player, &Cadmer::MediaEnded, [&] {
            ++ended;
            clear(player);
        });
        player.SetMediaLayer(6, media.clip(0.4), 0, 0, -1, 255, 0);
        ASSERT_TRUE(serveUntil([&] { return started == 1; }));
        EXPECT_EQ(player.layerPlayer(6), nullptr);
        player.SetMediaLayer(6, media.clip(0.4), 0, 0, -1, 255, 0);
        ASSERT_TRUE(serveUntil([&] { return ended == 1; }));
        EXPECT_EQ(player.layerPlayer(6), nullptr);
        serveUntil([] { return false; }, 200);
        EXPECT_EQ(ended, 1);
    }
}

// Without a sound device an audio-only entry still plays its whole length.
TEST(CadmerPlayer, AudioOnlyMediaPlaysItsLengthWithoutASoundDevice)
{
    auto& media = CadmerTestMedia::instance();
    const QString song = media.path("song.m4a");
    QProcess::execute("ffmpeg", { "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", song });
    MpvPlayer::setGlobalOptions({ { "ao", "alsa" }, { "audio-device", "alsa/pellior-no-such-device" } });
    CadmerPlayer player;
    EventCounts events(player);
    player.Open(song, 0, 0, 0);
    player.Play();
    const bool ended = serveUntil([&] { return events.mediaEnded > 0; });
    const double position = player.Position();
    CadmerTestMedia::instance().useTestOptions();
    ASSERT_TRUE(ended);
    EXPECT_NEAR(position, 1.0, 0.1); // at the end, not at 0 as with no audio output at all
}
