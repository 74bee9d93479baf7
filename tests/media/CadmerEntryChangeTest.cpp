#include "media/CadmerPlayer.h"

#include "CadmerTestMedia.h"
#include "media/MpvPlayer.h"
#include "support/StampedClip.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr int FrameMs = 40; // the clips' 25 frames a second
constexpr int ClipFrames = 50;

QString stampedClip(int id)
{
    const QString file = CadmerTestMedia::instance().path(QStringLiteral("stamped-%1.mp4").arg(id));
    makeStampedClip(file, id, ClipFrames);
    return file;
}

struct Stamp : FrameStamp {
    qint64 at = 0; // ms, when it was first composed
};

// Every composed frame of a stamped clip that differs from the one before.
void logStamps(CadmerPlayer& player, QList<Stamp>& shown)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(&player, &CadmerPlayer::frameComposed, &player, [&player, &shown, clock] {
        const Stamp stamp { readStamp(player.frame(), player.frame().rect()), clock->elapsed() };
        if (stamp.clip != 0 && (shown.isEmpty() || !(shown.last() == stamp))) shown << stamp;
    });
}

struct TwoEntries {
    QList<Stamp> shown; // every composed frame that differs from the one before
    bool cuedOnAirPlayer = false; // the third entry was cued on the player still on air
    bool cuedAfterChange = false; // and was cued once the second entry was on air
};

// Plays clip 1, cued clip 2 opened and played as its end is told, and clip
// 3 cued then, as the output window does at a change.
TwoEntries playTwoEntries(int refreshRate, bool moving)
{
    auto& media = CadmerTestMedia::instance();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } }); // in real time
    const QString first = stampedClip(1), second = stampedClip(2), third = stampedClip(3);
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.setRefreshRate(refreshRate);
    QWidget monitor;
    player.SetMonitorWindow(0, &monitor);
    if (moving) { // a crawl in the corner, off the stamps
        QImage dot(2, 2, QImage::Format_RGB32);
        dot.fill(Qt::red);
        player.SetPictureLayer(20, dot, 158, 59, -1, 255, -1, 0);
    }
    TwoEntries result;
    logStamps(player, result.shown);
    int ended = 0;
    QObject::connect(&player, &Cadmer::MediaEnded, [&] {
        if (++ended > 1) return;
        player.Open(second, 0, 0, 0);
        player.Play();
        player.Cue(third, 0, 0);
        result.cuedOnAirPlayer = player.cuedPlayer() && player.cuedPlayer() == player.shownMainPlayer();
        QTimer::singleShot(ClipFrames * FrameMs / 2, &player, [&] {
            result.cuedAfterChange = player.cuedPlayer() && player.cuedPlayer() != player.shownMainPlayer();
        });
    });
    // The first entry shows its first frame before it plays.
    player.Open(first, 0, 0, 0);
    player.waitForMainFrame(5000);
    player.Play();
    player.Cue(second, 0, 0);
    serveUntil([&] { return ended > 1; }, 20000);
    player.SetMonitorWindow(0, nullptr);
    media.useTestOptions();
    return result;
}

// When frame 0 of `clip` went on air as its frames `first`..`last` tell it,
// had they kept their pace: the median of what they say.
double clipStart(const QList<Stamp>& shown, int clip, int first, int last)
{
    QList<double> starts;
    for (const Stamp& stamp : shown)
        if (stamp.clip == clip && stamp.frame >= first && stamp.frame <= last)
            starts << stamp.at - stamp.frame * FrameMs;
    std::sort(starts.begin(), starts.end());
    return starts.isEmpty() ? 0 : starts[starts.size() / 2];
}
}

// Every frame of both entries is painted in order and for its interval: the
// last frame of the one before goes on air, the first of the next starts one
// interval later and stays its own interval, and the second entry starts one
// clip length after the first. With the output still, and with a
// crawl that makes video frames wait for the output's ticks. The entry after
// them is cued at the change on the other player only once the change is
// done: mpv may tell the end before its last frame reaches us, and a source
// opened on that player drops the frame.
TEST(CadmerEntryChange, EveryFrameOfBothEntriesIsPaintedForItsInterval)
{
    struct Case {
        int refreshRate;
        bool moving;
    };
    for (const Case& run : { Case { 25, false }, Case { 50, true } }) {
        SCOPED_TRACE(run.refreshRate);
        const TwoEntries played = playTwoEntries(run.refreshRate, run.moving);
        const QList<Stamp>& shown = played.shown;
        // The next cue leaves the player of the last frame alone until the change is done.
        EXPECT_FALSE(played.cuedOnAirPlayer);
        EXPECT_TRUE(played.cuedAfterChange);
        ASSERT_GT(shown.size(), ClipFrames + 10);
        QString order;
        for (const Stamp& stamp : shown)
            order += QStringLiteral(" %1,%2").arg(stamp.clip).arg(stamp.frame);
        for (int i = 0; i < shown.size(); ++i) {
            const FrameStamp expected { i < ClipFrames ? 1 : 2, i % ClipFrames };
            ASSERT_EQ(FrameStamp(shown[i]), expected) << "frame " << i << " of" << order.toStdString();
        }
        // With a crawl, frames go on air at the output's ticks: a change may
        // move them by a tick.
        const int tick = run.moving ? 1000 / run.refreshRate : 0;
        const auto heldMs = [&](int i) { return shown[i + 1].at - shown[i].at; };
        EXPECT_GE(heldMs(ClipFrames - 1), FrameMs / 2) << "the first entry's last frame";
        // mpv draws the last frame again as it pauses at the end: the frame
        // keeps its own interval, not a second one.
        EXPECT_LT(heldMs(ClipFrames - 1), FrameMs * 3 / 2 + tick) << "the first entry's last frame";
        EXPECT_GE(heldMs(ClipFrames), FrameMs / 2) << "the second entry's first frame";
        // At the pace of the frames around the change, neither early nor late
        // by half a frame (the cued entry plays ahead by the lateness of its
        // frames, which a busy machine makes vary by a few milliseconds).
        const double secondStarts
            = clipStart(shown, 2, 1, 10) - clipStart(shown, 1, ClipFrames - 10, ClipFrames - 1);
        EXPECT_GT(secondStarts, ClipFrames * FrameMs - FrameMs / 2 - tick);
        EXPECT_LT(secondStarts, ClipFrames * FrameMs + FrameMs / 2 + tick);
    }
}

// An entry opened and played without a cue (the first of a session, one
// skipped to, the first after Stop) while the playout step goes on with other
// work before the player is served again: its first frame still reaches the
// output and is held its interval before the second follows.
TEST(CadmerEntryChange, AnEntryOpenedWithoutACueShowsItsFirstFrameForItsInterval)
{
    auto& media = CadmerTestMedia::instance();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } }); // in real time
    const QString clips[] = { stampedClip(1), stampedClip(2) };
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    QWidget monitor;
    player.SetMonitorWindow(0, &monitor);
    QList<Stamp> shown;
    logStamps(player, shown);
    struct Case {
        const char* when;
        int clip;
        bool stopFirst;
    };
    for (const Case& run : { Case { "first of the session", 1, false }, Case { "skipped to", 2, false },
             Case { "after Stop", 1, true } }) {
        SCOPED_TRACE(run.when);
        if (run.stopFirst) {
            player.Stop();
            serveUntil([] { return false; }, 200);
        }
        shown.clear();
        player.Open(clips[run.clip - 1], 0, 0, 0);
        player.Play();
        QThread::msleep(150); // the rest of the playout step: log, overlays, the operator's grid
        serveUntil([&] { return !shown.isEmpty() && shown.last().clip == run.clip && shown.last().frame >= 5; }, 10000);
        QList<Stamp> own;
        QString order;
        for (const Stamp& stamp : shown) {
            if (stamp.clip == run.clip) own << stamp;
            order += QStringLiteral(" %1,%2@%3").arg(stamp.clip).arg(stamp.frame).arg(stamp.at);
        }
        SCOPED_TRACE(order.toStdString());
        ASSERT_GE(own.size(), 3);
        EXPECT_EQ(own[0].frame, 0);
        EXPECT_EQ(own[1].frame, 1);
        EXPECT_GE(own[1].at - own[0].at, FrameMs / 2) << "the first frame's time on air";
    }
    player.SetMonitorWindow(0, nullptr);
    media.useTestOptions();
}
