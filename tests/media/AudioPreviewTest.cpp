/*
 * Plays a one-second sound file made for the test, then tries a file that does not exist. Both
 * tests start the preview with Run, serve events until its state or position changes, and check
 * how it stops.
 */
#include "media/AudioPreview.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {


} // namespace

TEST(AudioPreview, RunsToTheEndAndRunsAgainFromTheStart)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(makeClip(tone, { .video = {}, .seconds = 1 }));

    // The null output needs no sound device and still keeps the clip's pace.
    AudioPreview preview(nullptr, { { "ao", "null" } });
    EXPECT_FALSE(preview.isVisible());
    QList<int> states;
    QObject::connect(&preview, &AudioPreview::StateChanged, [&](int state) { states += state; });
    preview.setFileName(tone);
    EXPECT_EQ(preview.FileName(), tone);
    EXPECT_EQ(preview.CurrentState(), AudioPreview::Stopped);

    preview.setCurrentPosition(0);
    preview.Run();
    EXPECT_EQ(preview.CurrentState(), AudioPreview::Running);
    ASSERT_TRUE(serveUntil([&] { return preview.CurrentPosition() > 0.2; }));
    ASSERT_TRUE(serveUntil([&] { return preview.CurrentState() == AudioPreview::Stopped; }));
    EXPECT_GT(preview.CurrentPosition(), 0.8);
    EXPECT_EQ(states, (QList<int> { AudioPreview::Running, AudioPreview::Stopped }));

    preview.setCurrentPosition(0);
    // The first run left the position near the end: without this wait the check for more than 0.1
    // after Run could pass at once.
    ASSERT_TRUE(serveUntil([&] { return preview.CurrentPosition() < 0.1; }));
    preview.Run();
    ASSERT_TRUE(serveUntil([&] { return preview.CurrentPosition() > 0.1; }));
    preview.Stop();
    EXPECT_EQ(preview.CurrentState(), AudioPreview::Stopped);
    const double stoppedAt = preview.CurrentPosition();
    EXPECT_LT(stoppedAt, 0.95);
}

TEST(AudioPreview, AFileThatCannotBeOpenedStaysStopped)
{
    QTemporaryDir dir;
    AudioPreview preview(nullptr, { { "ao", "null" } });
    preview.setFileName(dir.filePath("missing.mp3"));
    preview.Run();
    EXPECT_TRUE(serveUntil([&] { return preview.CurrentState() == AudioPreview::Stopped; }));
    // No events are served before the check, so the state must be Stopped as soon as Run returns.
    preview.Run();
    EXPECT_EQ(preview.CurrentState(), AudioPreview::Stopped);
    EXPECT_EQ(preview.CurrentPosition(), 0);
}
