// Every start the main player is given ends: a play range that starts at or
// past the media's end, and a still picture with a play range. On the player
// as the channel runs it: in real time, the output shown.
#include "media/CadmerPlayer.h"

#include "CadmerTestMedia.h"
#include "media/MpvPlayer.h"

#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
class CadmerEnds : public testing::Test {
protected:
    CadmerEnds()
    {
        CadmerTestMedia::instance(); // its options first, ours over them
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        player.widget()->resize(160, 120);
        player.widget()->show();
        QObject::connect(&player, &Cadmer::MediaEnded, [this] { ++ended; });
    }
    ~CadmerEnds() override { CadmerTestMedia::instance().useTestOptions(); }

    // Milliseconds from Play to the end, or -1 when none came within `waitMs`.
    qint64 playToEnd(const QString& source, double from, double till, int waitMs = 3000)
    {
        ended = 0;
        player.Open(source, from, till, 0);
        QElapsedTimer clock;
        clock.start();
        player.Play();
        return serveUntil([this] { return ended > 0; }, waitMs) ? clock.elapsed() : -1;
    }

    CadmerPlayer player;
    int ended = 0;
};
}

TEST_F(CadmerEnds, AStartAtOrPastTheEndOfTheMediaEndsAtOnce)
{
    const QString clip = CadmerTestMedia::instance().clip(2);
    const std::pair<double, double> ranges[] { { 2, 3 }, { 5, 6 }, { 2, 2 }, { 3, 0 }, { 1.97, 0 }, { 1.5, 1 } };
    for (const auto& [from, till] : ranges) {
        const qint64 ms = playToEnd(clip, from, till);
        EXPECT_GE(ms, 0) << "from " << from << " till " << till;
        EXPECT_LT(ms, 1000) << "from " << from << " till " << till;
    }
    // The player plays on as before: a range inside the media plays to its end.
    EXPECT_GE(playToEnd(clip, 1, 2), 500);
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(ended, 1);
}

TEST_F(CadmerEnds, AStillPictureEndsWithItsPlayRangeAndWithoutOneStays)
{
    const QString picture = CadmerTestMedia::instance().picture(Qt::red);
    EXPECT_GE(playToEnd(picture, 0, 1), 900);
    // Paused, the range waits.
    ended = 0;
    player.Open(picture, 0, 1, 0);
    player.Play();
    serveUntil([] { return false; }, 500);
    player.Stop();
    serveUntil([] { return false; }, 1000);
    EXPECT_EQ(ended, 0);
    player.Play();
    EXPECT_TRUE(serveUntil([this] { return ended > 0; }, 1500));
    // A banner, opened with no range, stays until something else opens.
    EXPECT_EQ(playToEnd(picture, 0, 0, 1500), -1);
}
