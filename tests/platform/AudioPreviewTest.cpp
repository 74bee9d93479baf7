#include "platform/AudioPreview.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Serves events until the condition holds or ten seconds pass; mpv plays on
// its own thread, so this waits for it rather than for a timer of ours.
template <typename Condition> bool waitFor(Condition condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

QString makeTone(const QTemporaryDir& dir, double seconds)
{
    const QString path = dir.filePath("tone.wav");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        { "-v", "error", "-y", "-f", "lavfi", "-i", QString("sine=frequency=440:duration=%1").arg(seconds),
            path });
    ffmpeg.waitForFinished(30000);
    return ffmpeg.exitCode() == 0 ? path : QString();
}

} // namespace

TEST(AudioPreview, RunsToTheEndAndRunsAgainFromTheStart)
{
    QTemporaryDir dir;
    const QString tone = makeTone(dir, 1);
    ASSERT_FALSE(tone.isEmpty());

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
    ASSERT_TRUE(waitFor([&] { return preview.CurrentPosition() > 0.2; }));
    ASSERT_TRUE(waitFor([&] { return preview.CurrentState() == AudioPreview::Stopped; }));
    EXPECT_GT(preview.CurrentPosition(), 0.8);
    EXPECT_EQ(states, (QList<int> { AudioPreview::Running, AudioPreview::Stopped }));

    preview.setCurrentPosition(0);
    ASSERT_TRUE(waitFor([&] { return preview.CurrentPosition() < 0.1; }));
    preview.Run();
    ASSERT_TRUE(waitFor([&] { return preview.CurrentPosition() > 0.1; }));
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
    EXPECT_TRUE(waitFor([&] { return preview.CurrentState() == AudioPreview::Stopped; }));
    preview.Run();
    EXPECT_EQ(preview.CurrentState(), AudioPreview::Stopped);
    EXPECT_EQ(preview.CurrentPosition(), 0);
}
