#include "platform/CadmerPlayer.h"

#include "CadmerTestMedia.h"
#include "platform/MpvPlayer.h"
#include "support/MediaClip.h"

#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
constexpr int FrameMs = 40; // the clips' 25 frames a second
constexpr int ClipFrames = 50;

// A 160x120 clip of two seconds whose frames show their clip's id (lower
// half) and their own number (upper half) as ten bands of 16 pixels, bit 0 leftmost.
QString stampedClip(int id)
{
    auto& media = CadmerTestMedia::instance();
    const QString file = media.path(QStringLiteral("stamped-%1.mp4").arg(id));
    const QString bits = QStringLiteral("255*mod(floor(%1/pow(2\\,floor(X/16)))\\,2)");
    const QString stamp = "if(lt(Y\\,60)\\," + bits.arg("N") + "\\," + bits.arg(id) + ")";
    makeClip(file,
        { .video = "color=c=black:size=160x120:rate=25,format=gray,geq=lum=" + stamp, .seconds = ClipFrames / 25.0 });
    return file;
}

struct Stamp {
    int clip = 0;
    int frame = 0;
    qint64 at = 0; // ms, when it was first composed
    bool operator==(const Stamp& other) const { return clip == other.clip && frame == other.frame; }
};

int bandsAt(const QImage& frame, int y)
{
    int value = 0;
    for (int bit = 0; bit < 10; ++bit)
        if (qGray(frame.pixel(16 * bit + 8, y)) > 128) value |= 1 << bit;
    return value;
}

// Plays clip 1, cued clip 2 opened and played as its end is told (as the
// output window does), and lists every composed frame that differs from the
// one before.
QList<Stamp> playTwoEntries(int refreshRate, bool moving)
{
    auto& media = CadmerTestMedia::instance();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } }); // in real time
    const QString first = stampedClip(1), second = stampedClip(2);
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
    QList<Stamp> shown;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&player, &CadmerPlayer::frameComposed, [&] {
        const Stamp stamp { bandsAt(player.frame(), 90), bandsAt(player.frame(), 30), clock.elapsed() };
        if (stamp.clip != 0 && (shown.isEmpty() || !(shown.last() == stamp))) shown << stamp;
    });
    int ended = 0;
    QObject::connect(&player, &Cadmer::MediaEnded, [&] {
        if (++ended > 1) return;
        player.Open(second, 0, 0, 0);
        player.Play();
    });
    // The first entry shows its first frame before it plays.
    player.Open(first, 0, 0, 0);
    player.waitForMainFrame(5000);
    player.Play();
    player.Cue(second, 0, 0);
    serveUntil([&] { return ended > 1; }, 20000);
    player.SetMonitorWindow(0, nullptr);
    media.useTestOptions();
    return shown;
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
// crawl that makes video frames wait for the output's ticks.
TEST(CadmerEntryChange, EveryFrameOfBothEntriesIsPaintedForItsInterval)
{
    struct Case {
        int refreshRate;
        bool moving;
    };
    for (const Case& run : { Case { 25, false }, Case { 50, true } }) {
        SCOPED_TRACE(run.refreshRate);
        const QList<Stamp> shown = playTwoEntries(run.refreshRate, run.moving);
        ASSERT_GT(shown.size(), ClipFrames + 10);
        QString order;
        for (const Stamp& stamp : shown)
            order += QStringLiteral(" %1,%2").arg(stamp.clip).arg(stamp.frame);
        for (int i = 0; i < shown.size(); ++i) {
            const Stamp expected { i < ClipFrames ? 1 : 2, i % ClipFrames };
            ASSERT_EQ(shown[i], expected) << "frame " << i << " of" << order.toStdString();
        }
        const auto heldMs = [&](int i) { return shown[i + 1].at - shown[i].at; };
        EXPECT_GE(heldMs(ClipFrames - 1), FrameMs / 2) << "the first entry's last frame";
        EXPECT_GE(heldMs(ClipFrames), FrameMs / 2) << "the second entry's first frame";
        // At the pace of the frames around the change; not early, and late by
        // no more than a render on a busy machine.
        const double secondStarts
            = clipStart(shown, 2, 1, 10) - clipStart(shown, 1, ClipFrames - 10, ClipFrames - 1);
        EXPECT_GE(secondStarts, ClipFrames * FrameMs - 10);
        EXPECT_LE(secondStarts, ClipFrames * FrameMs + FrameMs / 2);
    }
}
