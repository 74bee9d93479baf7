#include "media/CadmerPlayer.h"

#include "CadmerTestMedia.h"
#include "common/TempDrives.h"
#include "media/MpvPlayer.h"
#include "platform/RuntimeError.h"
#include "support/MediaClip.h"
#include "support/LoggedLines.h"
#include "support/LyingPicture.h"
#include "support/RaisedNumber.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct EventCounts {
    int mediaEnded = 0, rangeEnded = 0, mediaStarted = 0;
    QList<int> sequenceEnded, endedLayers;

    explicit EventCounts(Cadmer& player)
    {
        QObject::connect(&player, &Cadmer::MediaEnded, [this, &player] {
            ++mediaEnded;
            endedLayers << player.endedLayer();
        });
        QObject::connect(&player, &Cadmer::RangeEnded, [this] { ++rangeEnded; });
        QObject::connect(&player, &Cadmer::MediaStarted, [this] { ++mediaStarted; });
        QObject::connect(&player, &Cadmer::SequenceEnded, [this](int layer) { sequenceEnded << layer; });
    }
};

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
    EXPECT_EQ(events.endedLayers, QList<int>({ -1 })); // the main video's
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
    // The end may be told before the last frames arrive: waits until no more come.
    MpvPlayer* main = player.mainVideoPlayer();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    for (quint64 frames = 0; frames != main->frameCount();) {
        frames = main->frameCount();
        serveUntil([] { return false; }, 300);
    }
    EXPECT_GE(main->frameCount(), 48u); // the clip's two seconds
    EXPECT_GE(player.composedFrames(), main->frameCount()); // each composed without being asked
    EXPECT_EQ(player.skippedMainFrames(), 0u);
    EXPECT_EQ(main->droppedFrames(), 0);
    player.SetMonitorWindow(0, nullptr);
}

// The layers are laid into the player's frame on the shown output: a layer
// stopped (after the video was squeezed and back, as a squeeze-back does) is
// gone from the next composed frame, whether the player holds its frame
// (paused) or the layers were laid into a frame of a playing clip.
TEST(CadmerPlayer, AStoppedLayerIsGoneFromTheNextFrameWhateverFrameThePlayerHolds)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(20);
    const QRgb lineColour = qRgb(13, 250, 77);
    QImage line(120, 20, QImage::Format_RGB32);
    line.fill(lineColour);
    const auto linePixels = [&](const QImage& frame) {
        int lit = 0;
        for (int y = 90; y < 110; ++y)
            for (int x = 20; x < 140; ++x)
                lit += (frame.pixel(x, y) | 0xff000000u) == lineColour;
        return lit;
    };
    for (const bool playing : { false, true }) {
        CadmerPlayer player;
        player.widget()->resize(160, 120);
        player.widget()->show();
        player.SetPictureLayer(24, line, 20, 90, -1, 255, 0, 0);
        player.Open(clip, 0, 0, 0);
        ASSERT_TRUE(player.waitForMainFrame(5000));
        if (playing) player.Play();
        const MpvPlayer& main = *player.mainVideoPlayer();
        const quint64 shown = main.frameCount();
        // The line laid into the player's frame.
        ASSERT_TRUE(serveUntil([&] {
            return main.frameCount() >= shown + (playing ? 5 : 0) && !main.frame().isNull()
                && player.frame().constBits() == main.frame().constBits();
        }));
        EXPECT_EQ(linePixels(player.frame()), 120 * 20) << playing;
        player.SetVideoRect(40, 0, 120, 90);
        player.composeNextFrame();
        player.SetVideoRect(0, 0, 0, 0);
        player.SetPictureLayer(24, QImage(), 0, 0, -1, 255, 0, 0);
        EXPECT_EQ(linePixels(player.composeNextFrame()), 0) << playing;
        player.Close();
    }
}

namespace {
// A studio-range BT.709 sample (Y, Cb, Cr) converted exactly, in 8-bit RGB levels.
std::array<double, 3> bt709(int y, int cb, int cr)
{
    constexpr double Kr = 0.2126, Kb = 0.0722, Kg = 1 - Kr - Kb;
    const double luma = (y - 16) / 219.0, pb = (cb - 128) / 224.0, pr = (cr - 128) / 224.0;
    const double r = luma + 2 * (1 - Kr) * pr;
    const double b = luma + 2 * (1 - Kb) * pb;
    const double g = (luma - Kr * r - Kb * b) / Kg;
    return { 255 * r, 255 * g, 255 * b };
}
}

// The players convert a clip's colours exactly, without dither: each flat
// area of a lossless BT.709 clip reads one colour in every pixel of the
// composed frame, within a level of the exact conversion.
TEST(CadmerPlayer, AFlatAreaOfAClipIsOneColourAsBt709ConvertsIt)
{
    struct Area {
        int y, cb, cr;
    };
    const Area left { 150, 100, 170 }, right { 60, 150, 120 };
    const QString clip = CadmerTestMedia::instance().path("flat-bt709.mp4");
    const QString planes = QStringLiteral("geq=lum='if(lt(X,W/2),%1,%2)':cb='if(lt(X,W/2),%3,%4)':cr='if(lt(X,W/2),%5,%6)'")
                               .arg(left.y).arg(right.y).arg(left.cb).arg(right.cb).arg(left.cr).arg(right.cr);
    ASSERT_EQ(QProcess::execute("ffmpeg",
                  { "-v", "error", "-y", "-f", "lavfi", "-i", "color=size=320x240:rate=25:duration=1,format=yuv420p," + planes,
                      "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries",
                      "bt709", "-color_trc", "bt709", "-color_range", "tv", clip }),
        0);
    CadmerPlayer player;
    player.widget()->resize(320, 240);
    player.Open(clip, 0.5, 0, 0);
    ASSERT_TRUE(player.waitForMainFrame(5000));
    const QImage frame = player.composeNextFrame().copy();
    for (const auto& [area, columns] : { std::pair { left, std::pair { 8, 150 } }, std::pair { right, std::pair { 170, 312 } } }) {
        const QRgb first = frame.pixel(columns.first, 8);
        QSet<QRgb> colours;
        for (int y = 8; y < 232; ++y)
            for (int x = columns.first; x < columns.second; ++x)
                colours.insert(frame.pixel(x, y));
        EXPECT_EQ(colours.size(), 1) << area.y << " " << area.cb << " " << area.cr;
        const std::array<double, 3> exact = bt709(area.y, area.cb, area.cr);
        const int shown[] = { qRed(first), qGreen(first), qBlue(first) };
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[c], exact[size_t(c)], 1.0) << "channel " << c << " of " << area.y << " " << area.cb << " " << area.cr;
    }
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

    // The clip layer's end is the output's end of media; another layer's is not.
    player.SetMediaLayer(6, media.clip(0.4), 0, 0, -1, 255, 0);
    player.SetMediaLayer(11, media.clip(0.4), 0, 0, -1, 255, 0);
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0 && player.layerPlayer(6)->hasEnded(); }));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(events.endedLayers, QList<int>({ 11 }));
    EXPECT_EQ(player.endedLayer(), -1);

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

// A PNG logo whose header claims 60000 x 60000 pixels: the logo is put up
// again and again, and the file is named in the log once, refused unread;
// the good pictures of its folder still show.
TEST(CadmerPlayer, ASequencePictureWithALyingHeaderIsLoggedOnceByName)
{
    auto& media = CadmerTestMedia::instance();
    const QString folder = media.path("lyingseq");
    QDir().mkpath(folder);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(folder + "/b.png");
    QFile file(folder + "/a.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lyingPng());
    file.close();
    CadmerPlayer player;
    player.widget()->resize(32, 32);
    const LoggedLines log;
    for (int refresh = 0; refresh < 3; ++refresh)
        player.SetSequenceLayer(30, folder + "/*.png", 0, 0, -1, 255, 1);
    EXPECT_EQ(QColor(player.composeNextFrame().pixel(2, 2)), QColor(Qt::green));
    EXPECT_EQ(log.with(folder + "/a.png").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(log.with("Rejecting").isEmpty()) << log.all().join('\n').toStdString();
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
    ASSERT_TRUE(
        serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 5)) == QColor(Qt::red); }));
    // 16:9 in 4:3 leaves bands of 15 lines above and below the picture.
    for (int round = 0; round < 3; ++round) {
        player.Open(media.clip(0.4, "320x180"), 0, 0, 0);
        player.Play();
        ASSERT_TRUE(player.waitForMainFrame(5000));
        serveUntil([] { return false; }, 100);
        const QImage& frame = player.composeNextFrame();
        for (const QPoint at : { QPoint(80, 5), QPoint(5, 114), QPoint(150, 0) })
            EXPECT_EQ(frame.pixel(at), qRgb(0, 0, 0))
                << QColor::fromRgba(frame.pixel(at)).name(QColor::HexArgb).toStdString();
        player.Open(media.picture(Qt::red, 160, 120), 0, 0, 0);
        player.Play();
        ASSERT_TRUE(
            serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 5)) == QColor(Qt::red); }));
    }
}

// The clip over live ends this way: the end's handler clears the layer whose player raised it.
TEST(CadmerPlayer, HandlersMayRemoveThePlayerThatRaisedTheirEvent)
{
    auto& media = CadmerTestMedia::instance();
    const std::function<void(CadmerPlayer&)> clears[] = {
        [](CadmerPlayer& p) { p.SetMediaLayer(11, "", 0, 0, 0, 0, 0); },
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
        player.SetMediaLayer(11, media.clip(0.4), 0, 0, -1, 255, 0);
        ASSERT_TRUE(serveUntil([&] { return started == 1; }));
        EXPECT_EQ(player.layerPlayer(11), nullptr);
        player.SetMediaLayer(11, media.clip(0.4), 0, 0, -1, 255, 0);
        ASSERT_TRUE(serveUntil([&] { return ended == 1; }));
        EXPECT_EQ(player.layerPlayer(11), nullptr);
        serveUntil([] { return false; }, 200);
        EXPECT_EQ(ended, 1);
    }
}

// Without a sound device an audio-only entry still plays its whole length.
TEST(CadmerPlayer, AudioOnlyMediaPlaysItsLengthWithoutASoundDevice)
{
    auto& media = CadmerTestMedia::instance();
    const QString song = media.path("song.m4a");
    ASSERT_TRUE(makeClip(song, { .video = {}, .seconds = 1 }));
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

TEST(CadmerPlayer, ComposesOnlyWhenTheOutputChanges)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.setRefreshRate(50);
    QWidget monitor; // the output is shown
    player.SetMonitorWindow(0, &monitor);
    serveUntil([] { return false; }, 300);
    const quint64 idle = player.composedFrames();
    EXPECT_LE(idle, 1u); // at most the monitor's first frame
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(player.composedFrames(), idle) << "an idle output composes nothing";

    // Changes made together make one frame.
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    player.SetPictureLayer(20, red, 0, 0, -1, 255, 0, 0);
    player.SetLayerAlpha(20, 200);
    ASSERT_TRUE(serveUntil([&] { return player.composedFrames() > idle; }));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(player.composedFrames(), idle + 1);

    // A moving picture composes at the refresh rate until it has passed, then nothing more.
    int passed = 0;
    QObject::connect(&player, &Cadmer::LayerPassEnded, [&](int) { ++passed; });
    player.SetPictureLayer(21, red, 40, 0, -1, 255, -20, 0);
    ASSERT_TRUE(serveUntil([&] { return passed == 1; }));
    const quint64 moved = player.composedFrames();
    EXPECT_GE(moved, idle + 5); // 40 pixels and its own 40 at 20 a frame
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(player.composedFrames(), moved);

    // Video with nothing moving: one frame composed for each of its frames, none skipped.
    EventCounts events(player);
    player.Open(media.clip(1), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(serveUntil([&] { return events.mediaEnded > 0; }));
    serveUntil([] { return false; }, 300); // the last frames on their way
    MpvPlayer* main = player.mainVideoPlayer();
    EXPECT_GE(main->frameCount(), 20u);
    EXPECT_LE(player.composedFrames() - moved, main->frameCount() + 2);
    EXPECT_EQ(player.skippedMainFrames(), 0u);
    player.SetMonitorWindow(0, nullptr);
}

TEST(CadmerPlayer, OwnWidgetAloneIsPaintedStraightFromTheComposition)
{
    CadmerPlayer player;
    player.widget()->resize(64, 48);
    player.widget()->show();
    QImage red(32, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    player.SetPictureLayer(20, red, 0, 0, -1, 255, 0, 0);
    ASSERT_TRUE(serveUntil([&] { return player.composedFrames() > 0 && player.paintedFrames() > 0; }));
    EXPECT_TRUE(player.frame().isNull()) << "no frame of its own in between";
    const QImage shown = player.widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(50, 10)), QColor(Qt::black));

    // A monitor shows the same frame, composed once for both.
    QWidget monitor;
    monitor.resize(32, 24);
    player.SetMonitorWindow(0, &monitor);
    ASSERT_TRUE(serveUntil([&] { return !player.frame().isNull(); }));
    EXPECT_EQ(QColor(player.frame().pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(monitor.grab().toImage().pixel(20, 5)), QColor(Qt::black));
    player.SetMonitorWindow(0, nullptr);
}

TEST(CadmerPlayer, CuedSourceGoesOnAirAtItsOpenWithItsFirstFrame)
{
    auto& media = CadmerTestMedia::instance();
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.composeNextFrame();
    EventCounts events(player);
    // Sources are the program's Windows paths.
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Media");
    ASSERT_TRUE(QFile::copy(media.clip(2), drives.drive('C') + "/Media/Next.mp4"));
    const QString clip = "C:\\Media\\next.MP4";
    player.Open(media.picture(Qt::red), 0, 0, 0);
    player.Play();
    // Cued at once: it waits until the picture before is off air.
    player.Cue(clip, 1, 2);
    ASSERT_TRUE(player.waitForMainFrame(5000));
    MpvPlayer* onAir = player.mainVideoPlayer();
    ASSERT_TRUE(serveUntil([&] { return player.cuedPlayer() && player.cuedPlayer()->isShowing(); }));
    MpvPlayer* cued = player.cuedPlayer();
    EXPECT_NE(cued, onAir);
    EXPECT_EQ(QColor(player.composeNextFrame().pixel(80, 60)), QColor(Qt::red)) << "the cue stays off air";

    // The open only takes what is ready: its first frame is on air before any event is served.
    player.Open(clip, 1, 2, 0);
    EXPECT_EQ(player.mainVideoPlayer(), cued);
    EXPECT_EQ(player.cuedPlayer(), nullptr);
    EXPECT_NEAR(player.Duration(), 2.0, 0.1);
    EXPECT_NEAR(player.Position(), 1.0, 0.05);
    EXPECT_NE(QColor(player.composeNextFrame().pixel(80, 60)), QColor(Qt::red));
    const int started = events.mediaStarted; // the picture's, unless it ended at once (played untimed)
    player.Play();
    EXPECT_EQ(events.mediaStarted, started + 1) << "on air at once";
    ASSERT_TRUE(serveUntil([&] { return events.rangeEnded > 0; }));
    EXPECT_NEAR(player.Position(), 2.0, 0.1);
    player.Cue(clip, 1, 2); // the same entry once more is a cue of its own
    EXPECT_NE(player.cuedPlayer(), nullptr);

    // A cue of another range is not taken; the open works as ever.
    player.Cue(media.picture(Qt::blue), 0, 0);
    ASSERT_NE(player.cuedPlayer(), nullptr);
    player.Open(media.picture(Qt::blue), 0, 5, 0);
    player.Play();
    ASSERT_TRUE(
        serveUntil([&] { return QColor(player.composeNextFrame().pixel(80, 60)) == QColor(Qt::blue); }));
}

TEST(CadmerPlayer, CueOfABadSourceIsSilentAndItsOpenReportsIt)
{
    auto& media = CadmerTestMedia::instance();
    QFile junk(media.path("junk-cue.mp4"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a media file");
    junk.close();
    CadmerPlayer player;
    player.Cue(media.clip(1), 0, 0); // nothing on air: nothing to open ahead of
    EXPECT_EQ(player.cuedPlayer(), nullptr);
    player.Open(media.picture(Qt::red), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));

    player.Cue(media.path("missing.mp4"), 0, 0);
    EXPECT_EQ(player.cuedPlayer(), nullptr);
    EXPECT_EQ(raisedNumber([&] { player.Open(media.path("missing.mp4"), 0, 0, 0); }), Err::FileNotFound);

    player.Cue(junk.fileName(), 0, 0);
    serveUntil([] { return false; }, 300); // the cue fails meanwhile
    EXPECT_EQ(raisedNumber([&] { player.Open(junk.fileName(), 0, 0, 0); }), Err::InvalidCall);

    // The player still works after both.
    player.Open(media.clip(1), 0, 0, 0);
    EXPECT_NEAR(player.Duration(), 1.0, 0.1);
}
