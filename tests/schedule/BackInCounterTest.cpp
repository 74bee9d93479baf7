#include "schedule/BackInCounter.h"

#include "ScheduleFixture.h"
#include "engine/OverlayLayerTable.h"
#include "media/CadmerDouble.h"

namespace {

class BackInCounterTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        FillOverlayLayerTable(overlayLayerTable());
        Settings.nowNext.BackInSecsMargin = 10;
        Settings.nowNext.NowNextFont = "Arial";
        Settings.nowNext.NowTextSize = 20;
        Settings.nowNext.BackinMarginLeft = 5;
        Settings.nowNext.BackinMarginTop = 6;
        Settings.positions.BackinBGLeft = 100;
        Settings.positions.BackinBGTop = 200;
    }
    // The seconds after arming at which `tick` calls fell, and what it drew.
    QStringList run(BackInCounter& counter, int seconds)
    {
        QStringList seen;
        for (int second = 1; second <= seconds; ++second) {
            player.takeCalls();
            const bool running = counter.tick(player);
            for (const QString& call : player.calls())
                seen << QString("%1 %2").arg(second).arg(call);
            if (!running) {
                seen << QString("%1 off").arg(second);
                break;
            }
        }
        return seen;
    }
    int background() const { return overlayLayerTable().layer(overlayLayerTable().NowNextBackground); }
    int text() const { return overlayLayerTable().layer(overlayLayerTable().NowNextText); }

    CadmerDouble player;
};

}

TEST_F(BackInCounterTest, ShowsTheLastSecondsOfTheBreakAndTakesItselfOff)
{
    QDir(drives.drive('C')).mkpath("Skins/BackIn");
    TempDrives::writeFile(local("Skins/BackIn/b001.png"), "x");
    Settings.nowNext.BackInPNGSkin = "C:\\Skins\\BackIn\\b001.png";
    BackInCounter counter;
    ASSERT_TRUE(counter.armForBreak(100));
    const QStringList seen = run(counter, 200);
    const QString bg = QString::number(background()), tx = QString::number(text());
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen[0], "87 SetSequenceLayer(" + bg + ", \"\", 0, 0, 0, 0, 0)");
    EXPECT_EQ(seen[1], "87 SetSequenceLayer(" + bg + ", \"C:\\Skins\\BackIn\\*.png\", 100, 200, 0, 255, 1)");
    EXPECT_EQ(seen[2],
        "87 SetTextLayer(" + tx + ", \"00:10\", 105, 206, \"Arial\", 20, True, False, 16777215, -1, 0, 0)");
    EXPECT_TRUE(seen.contains(
        "97 SetTextLayer(" + tx + ", \"00:00\", 105, 206, \"Arial\", 20, True, False, 16777215, -1, 0, 0)"));
    EXPECT_EQ(seen.last(), "98 off");
    EXPECT_TRUE(seen.contains("98 SetSequenceLayer(" + bg + ", \"\", 0, 0, 0, 0, 0)"));
    EXPECT_FALSE(counter.BackInShowing);
}

TEST_F(BackInCounterTest, NoCounterForAShortBreakOrWithoutMargin)
{
    BackInCounter counter;
    EXPECT_FALSE(counter.armForBreak(10));
    Settings.nowNext.BackInSecsMargin = 0;
    EXPECT_FALSE(counter.armForBreak(100));
}

TEST_F(BackInCounterTest, ClearTakesAShowingCounterOff)
{
    BackInCounter counter;
    counter.arm(1, 5);
    counter.tick(player);
    EXPECT_TRUE(counter.BackInShowing);
    player.takeCalls();
    counter.clear(&player);
    EXPECT_FALSE(counter.BackInShowing);
    EXPECT_EQ(player.calls().size(), 2);
}
