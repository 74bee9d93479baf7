#include "media/MpvAudioOutput.h"

#include "CadmerTestMedia.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The player's messages (category pellior.mpv) while it lives.
class MpvMessages {
public:
    MpvMessages()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&take);
    }
    ~MpvMessages() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void take(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && QByteArray(context.category) == "pellior.mpv") lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

}

// The output is tried once: the one that opens is kept; without a device the
// null output is, said once, and entry after entry nothing else is tried.
TEST(MpvAudioOutput, IsChosenOnceAndWithoutADeviceIsTheNullOutputLoggedOnce)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(0.4);
    QTemporaryDir folder;
    EXPECT_EQ(MpvAudioOutput::choose(
                  { { "ao", "pcm" }, { "ao-pcm-file", (folder.path() + "/probe.wav").toUtf8() } }),
        "pcm");
    EXPECT_EQ(MpvAudioOutput::driver(), "pcm");

    MpvMessages messages;
    // The only output allowed cannot open.
    EXPECT_EQ(
        MpvAudioOutput::choose({ { "ao", "pcm" }, { "ao-pcm-file", "/no-such-folder/probe.wav" } }), "null");
    EXPECT_EQ(MpvAudioOutput::driver(), "null");
    // The real player, its players naming no output of their own, entry after entry.
    MpvPlayer::setGlobalOptions({ { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    {
        CadmerPlayer player;
        int ended = 0;
        QObject::connect(&player, &Cadmer::MediaEnded, [&] { ++ended; });
        for (int entry = 1; entry <= 3; ++entry) {
            player.Open(clip, 0, 0, 0);
            player.Play();
            EXPECT_TRUE(serveUntil([&] { return ended == entry; })) << entry;
        }
    }
    media.useTestOptions();
    ASSERT_EQ(messages.lines().size(), 1) << messages.lines().join('\n').toStdString();
    EXPECT_TRUE(messages.lines()[0].startsWith("No audio output opens")) << messages.lines()[0].toStdString();
    EXPECT_TRUE(messages.lines()[0].contains("/no-such-folder/probe.wav")) << "the reason is in the line";
}

// Without a sound device the players play on the null output in real time,
// entry after entry as the output window plays them: each cued, opened and
// played at the end of the one before, and one cut short halfway, as the
// operator's next-item key does. No change leaves the null output paused
// for the next media, which it would complain of when that plays.
TEST(MpvAudioOutput, WithoutADeviceEntriesChangeOnTheNullOutputWithoutAComplaint)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(1);
    ASSERT_EQ(
        MpvAudioOutput::choose({ { "ao", "pcm" }, { "ao-pcm-file", "/no-such-folder/probe.wav" } }), "null");
    MpvPlayer::setGlobalOptions({});
    MpvMessages messages;
    constexpr int Entries = 6;
    int opened = 1;
    int ended = 0;
    {
        CadmerPlayer player;
        player.widget()->resize(160, 120);
        QWidget monitor;
        player.SetMonitorWindow(0, &monitor);
        const std::function<void()> next = [&] {
            if (opened == Entries) return;
            player.Open(clip, 0, 0, 0);
            player.Play();
            if (++opened < Entries) player.Cue(clip, 0, 0);
            if (opened == 3) QTimer::singleShot(500, &player, next);
        };
        QObject::connect(&player, &Cadmer::MediaEnded, [&] {
            ++ended;
            next();
        });
        player.Open(clip, 0, 0, 0);
        ASSERT_TRUE(player.waitForMainFrame(5000));
        player.Play();
        player.Cue(clip, 0, 0);
        EXPECT_TRUE(serveUntil([&] { return ended == Entries - 1; }, 30000));
    }
    media.useTestOptions();
    EXPECT_TRUE(messages.lines().filter("ao/null").isEmpty()) << messages.lines().join('\n').toStdString();
}

// The null output in real time, each media paused at another moment before
// the next is loaded into the same player and played: halfway, as its end is
// told, while it still plays out its sound, and once it has paused itself.
// However it was paused, the next media plays without a complaint.
TEST(MpvAudioOutput, TheNullOutputPausedAtAnyMomentPlaysTheNextMediaWithoutAComplaint)
{
    auto& media = CadmerTestMedia::instance();
    const QString clip = media.clip(0.5);
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    const struct {
        const char* moment;
        bool atEnd;
        int afterMs;
    } pauses[] = { { "halfway", false, 250 }, { "as the end is told", true, 0 },
        { "in the sound's tail", true, 20 }, { "once paused by itself", true, 500 } };
    MpvMessages messages;
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.moment);
        MpvPlayer player;
        bool ended = false;
        QObject::connect(&player, &MpvPlayer::ended, [&] { ended = true; });
        for (int entry = 0; entry < 3; ++entry) {
            player.loadAhead(clip, 0, 0);
            player.finishLoad();
            ended = false;
            player.setPausedWithoutWaiting(false);
            QElapsedTimer playing;
            playing.start();
            ASSERT_TRUE(
                serveUntil([&] { return pause.atEnd ? ended : playing.elapsed() >= pause.afterMs; }, 5000));
            QElapsedTimer since;
            since.start();
            if (pause.atEnd) serveUntil([&] { return since.elapsed() >= pause.afterMs; }, 5000);
            player.pauseWithoutWaiting();
        }
    }
    media.useTestOptions();
    EXPECT_TRUE(messages.lines().filter("ao/null").isEmpty()) << messages.lines().join('\n').toStdString();
}
