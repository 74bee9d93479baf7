/*
 * Checks the player double that other tests can use in place of a real player. It writes its calls
 * down as text, keeps the state they leave in the main video and the layers, and answers queries
 * with values set beforehand. A test can also make the open of one file fail, and raise the
 * player's events itself.
 */
#include "media/CadmerDouble.h"
#include "platform/RuntimeError.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(CadmerDouble, WritesEachCallAsOneLine)
{
    CadmerDouble player;
    QWidget box;
    box.setObjectName("picCaptionswf");
    player.setVolume(100);
    player.Open("C:\\Pellior3\\a b.mp4", 130, 600.5, 0);
    player.Play();
    player.SetTextLayer(35, "Now: News", 10, 20, "Arial", 14, true, false, 65535, -1, 0, 0);
    player.SetPictureLayer(24, QImage(300, 40, QImage::Format_RGB32), 720, 500, -1, 255, -2, 0);
    // A null image is written as a plain 0, not as a picture of size 0x0.
    player.SetPictureLayer(24, QImage(), 0, 0, 0, 0, 0, 0);
    player.SetWindowLayer(26, &box);
    player.SetLayerRect(41, 5, 6, -1, -1, 720, 576);
    player.LayerCommand(19, "L1", -3, 0, 0, 0, 0, 0, 0, 0, 0);
    // Text is quoted, flags read True or False, a picture is told by its size and a window by its
    // object name. Taking the calls also empties the list.
    EXPECT_EQ(player.takeCalls(),
        QStringList({ "Volume = 100", "Open(\"C:\\Pellior3\\a b.mp4\", 130, 600.5, 0)", "Play()",
            "SetTextLayer(35, \"Now: News\", 10, 20, \"Arial\", 14, True, False, 65535, -1, 0, 0)",
            "SetPictureLayer(24, Picture(300x40), 720, 500, -1, 255, -2, 0)",
            "SetPictureLayer(24, 0, 0, 0, 0, 0, 0, 0)", "SetWindowLayer(26, picCaptionswf)",
            "SetLayerRect(41, 5, 6, -1, -1, 720, 576)", "LayerCommand(19, \"L1\", -3, 0, 0, 0, 0, 0, 0, 0, 0)" }));
    EXPECT_TRUE(player.calls().isEmpty());
}

TEST(CadmerDouble, KeepsMainVideoAndLayerState)
{
    CadmerDouble player;
    player.Open("clip.mp4", 10, 20, 0);
    player.Play();
    player.SetVideoRect(0, 0, 540, 432);
    player.SetChromaKey(-1, 65280, 40);
    player.SetSequenceLayer(30, "C:\\seq\\*.png", 4, 5, -1, 255, 0);
    player.SetLayerRect(30, 7, 8, 365, 67, 720, 576);
    // Moves the layer from 7, 8 to 9, 9 while its width stays 365 from the call before.
    player.SetLayerRect(30, 9, 9, -1, -1, 720, 576);
    player.SetLayerAlpha(30, 0);
    player.SetCaptureLayer(11, 1, 0, 640, 480, 0, 0, -1, 0, 0, 0, -5, 0);
    player.SetCaptureLayer(11, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    EXPECT_EQ(player.main().source, "clip.mp4");
    EXPECT_EQ(player.main().till, 20);
    EXPECT_TRUE(player.main().playing);
    EXPECT_EQ(player.main().videoRect, QRect(0, 0, 540, 432));
    EXPECT_EQ(player.main().keyColour, 65280);
    const auto* seq = player.layer(30);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->kind, "Sequence");
    EXPECT_EQ(seq->x, 9);
    EXPECT_EQ(seq->width, 365); // -1 keeps the size
    EXPECT_EQ(seq->alpha, 0);
    EXPECT_EQ(player.layer(11)->kind, ""); // card -1 removed the capture
    // A removed layer keeps an entry with an empty kind; a layer that was never set has none and
    // gives null.
    EXPECT_EQ(player.layer(12), nullptr);
    player.Stop();
    EXPECT_FALSE(player.main().playing);
}

TEST(CadmerDouble, ReportsWhatTheTestSetsAndFailsOpenOnRequest)
{
    CadmerDouble player;
    player.setMediaDuration(30.0);
    player.setMediaInfo("a.mp4%Video: h264");
    player.setDeviceList(0, "Cam A;Cam B;");
    player.setAudioLevels(40, 60);
    EXPECT_EQ(player.Duration(), 30.0);
    EXPECT_EQ(player.MediaInfo(), "a.mp4%Video: h264");
    EXPECT_EQ(player.DeviceList(0), "Cam A;Cam B;");
    // Only kind 0 was given a list, so kind 1 answers with an error text.
    EXPECT_TRUE(player.DeviceList(1).startsWith("Error"));
    int left = 0, right = 0;
    player.GetAudioLevels(left, right);
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(40, 60));

    // The error is tied to this one name: other files still open.
    player.setOpenError(Err::FileNotFound, "gone.mp4");
    EXPECT_NO_THROW(player.Open("here.mp4", 0, 0, 0));
    try {
        player.Open("gone.mp4", 0, 0, 0);
        FAIL() << "Open did not fail";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::FileNotFound);
    }
    // The failed open leaves the source of the one before in place.
    EXPECT_EQ(player.main().source, "here.mp4");
    // Error number 0 lifts the failure for that name.
    player.setOpenError(0, "gone.mp4");
    EXPECT_NO_THROW(player.Open("gone.mp4", 0, 0, 0));
}

TEST(CadmerDouble, TestsRaiseEvents)
{
    CadmerDouble player;
    QList<int> passed;
    int ended = 0;
    QObject::connect(&player, &Cadmer::LayerPassEnded, [&](int layer) { passed << layer; });
    QObject::connect(&player, &Cadmer::MediaEnded, [&] { ++ended; });
    // Both handlers run inside the emit, on the same thread, so the results can be checked without
    // serving events.
    emit player.LayerPassEnded(24);
    emit player.MediaEnded();
    EXPECT_EQ(passed, QList<int>({ 24 }));
    EXPECT_EQ(ended, 1);
}
