/*
 * Builds the monitor window under one edition flag at a time and checks its size, timers, memory
 * text and level bars, with a player double that records the calls made on it. A test picks the
 * edition first, then builds the window, then calls the timer handlers directly, so no event loop
 * has to run. The edition lives in the global App, which the fixture restores after the test.
 * Windows come either from open(), owned by the test, or from ShowMonitor(), which have to be
 * closed and flushed.
 */
#include "ui/frmMonitor.h"

#include "core/AppGlobals.h"
#include "media/CadmerDouble.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs each test as one edition and puts the real one back afterwards.
class MonitorTest : public testing::Test {
protected:
    void TearDown() override
    {
        // A window from ShowMonitor has no owner in the test, so it is closed here while player
        // still exists.
        if (frmMonitor* open = frmMonitor::Loaded()) open->close();
        // Without a running event loop a deferred delete stays queued; this carries it out before
        // App changes back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App = m_saved;
    }

    void edition(qint16 AppGlobals::*flag)
    {
        // Starting from default values clears the flag of an earlier call, so a loop over editions
        // never has two set.
        App = AppGlobals();
        App.*flag = 1;
    }

    std::unique_ptr<frmMonitor> open(WorkingSetSource memory = [] { return 0.0; })
    {
        // The window gets a plain pointer to player, which outlives it because fixture members go
        // after the test's locals.
        return std::make_unique<frmMonitor>(&player, std::move(memory));
    }

    // grab() paints child widgets too and needs no visible window, so the result includes whatever
    // covers the bar.
    static QColor pixel(QWidget* bar, int row) { return bar->grab().toImage().pixelColor(2, row); }

    CadmerDouble player;

private:
    AppGlobals m_saved = App;
};

} // namespace

TEST_F(MonitorTest, NewsEditionShowsThumbnailAndMemoryButNoBars)
{
    edition(&AppGlobals::EditionNews);
    auto monitor = open([] { return 52428800.0; });

    EXPECT_EQ(monitor->windowTitle(), "Corvane Monitor");
    EXPECT_FALSE(monitor->Timer1->isActive());
    EXPECT_EQ(monitor->width(), 273); // the bars lie outside the window
    EXPECT_GE(monitor->picVUBARL->x(), monitor->width());
    EXPECT_EQ(monitor->Picture1->geometry(), QRect(0, 0, 273, 201));
    EXPECT_TRUE(monitor->windowFlags() & Qt::WindowStaysOnTopHint);
    // The mask holds both hints, so this fails if either one is set.
    EXPECT_FALSE(monitor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    EXPECT_FALSE(monitor->Picture2->isHidden());
    EXPECT_EQ(monitor->Label1->text(), "  RAM USAGE");
    EXPECT_TRUE(monitor->TimerRam->isActive());
    EXPECT_EQ(monitor->TimerRam->interval(), 2500);
    EXPECT_EQ(monitor->lblRAM->text(), "0"); // until the first memory tick
    monitor->TimerRam_Timer();
    EXPECT_EQ(monitor->lblRAM->text(), "50 MB");
    // The label must have grown with its text, or "50 MB" would be cut off.
    EXPECT_GE(monitor->lblRAM->width(), monitor->lblRAM->sizeHint().width());
    EXPECT_TRUE(player.calls().isEmpty()); // no "ON AIR" outside the radio edition
}

TEST_F(MonitorTest, MemoryFigureFollowsTheSourceAndShowsZeroBytesWithoutAnswer)
{
    edition(&AppGlobals::EditionNews);
    double bytes = 1024;
    // Captured by reference, so the later change to bytes reaches the window at its next tick.
    auto monitor = open([&bytes] { return bytes; });
    monitor->TimerRam_Timer();
    EXPECT_EQ(monitor->lblRAM->text(), "1 KB");
    bytes = 0;
    monitor->TimerRam_Timer();
    EXPECT_EQ(monitor->lblRAM->text(), "0 Bytes");
}

TEST_F(MonitorTest, EditionsWithoutTheStripStopTheMemoryTimer)
{
    edition(&AppGlobals::EditionMovie);
    auto monitor = open();
    EXPECT_TRUE(monitor->Picture2->isHidden());
    EXPECT_FALSE(monitor->TimerRam->isActive());
    EXPECT_FALSE(monitor->Timer1->isActive());
}

TEST_F(MonitorTest, CoversHideWhatTheLevelsLeaveUnlit)
{
    // Each level unit uncovers two pixels: 37 of 200 leaves 200 - 74 = 126, and 40 of 150 leaves
    // 70. Level 120 would give -40 and stops at 0.
    const struct {
        qint16 AppGlobals::*flag;
        int left, right;
        int coverLeft, coverRight;
    } cases[] = {
        { &AppGlobals::EditionVideo, 0, 0, 200, 200 },
        { &AppGlobals::EditionVideo, 37, 120, 126, 0 },
        { &AppGlobals::EditionVideo, 100, 99, 0, 2 },
        { &AppGlobals::EditionHD, 75, 0, 0, 150 }, // 150-pixel scale
        { &AppGlobals::EditionNewsPro, 40, 74, 70, 2 },
    };
    for (const auto& c : cases) {
        edition(c.flag);
        auto monitor = open();
        ASSERT_TRUE(monitor->Timer1->isActive());
        EXPECT_EQ(monitor->Timer1->interval(), 50);
        player.setAudioLevels(c.left, c.right);
        // Empties the record, so the next check sees just the tick's calls: one request serves
        // both channels.
        player.takeCalls();
        monitor->Timer1_Timer();
        EXPECT_EQ(player.calls(), QStringList { "GetAudioLevels()" });
        EXPECT_EQ(monitor->picVUBARDL->height(), c.coverLeft) << c.left;
        EXPECT_EQ(monitor->picVUBARDR->height(), c.coverRight) << c.right;
    }
}

TEST_F(MonitorTest, BarsShowLitSegmentsBelowTheCover)
{
    edition(&AppGlobals::EditionVideo);
    auto monitor = open();
    player.setAudioLevels(37, 0);
    monitor->Timer1_Timer();

    // A cover 126 high takes rows 0 to 125, so this is its last row.
    EXPECT_EQ(pixel(monitor->picVUBARL, 125), QColor(0, 153, 0)); // under the cover: dim green
    EXPECT_EQ(pixel(monitor->picVUBARL, 126), QColor(0, 255, 0)); // lit from row 126 down
    EXPECT_EQ(pixel(monitor->picVUBARL, 128), QColor(0, 0, 0)); // a segment's black row
    EXPECT_EQ(pixel(monitor->picVUBARL, 1), QColor(153, 0, 0)); // dim red top segment
    EXPECT_EQ(pixel(monitor->picVUBARR, 41), QColor(153, 153, 0)); // dim yellow
    player.setAudioLevels(100, 0);
    monitor->Timer1_Timer();
    EXPECT_EQ(pixel(monitor->picVUBARL, 1), QColor(255, 0, 0));
    EXPECT_EQ(pixel(monitor->picVUBARL, 41), QColor(255, 255, 0));
}

TEST_F(MonitorTest, SizesFollowTheEdition)
{
    edition(&AppGlobals::EditionVideo);
    auto withBars = open();
    EXPECT_EQ(withBars->size(), QSize(293, 201));
    EXPECT_EQ(withBars->MeterHeight, 200);

    // withBars is still alive here, but its checks are done before App changes.
    edition(&AppGlobals::EditionHD);
    auto hd = open();
    EXPECT_EQ(hd->size(), QSize(293, 150));
    EXPECT_EQ(hd->Picture1->size(), QSize(273, 150));
    EXPECT_EQ(hd->MeterHeight, 150);
}

TEST_F(MonitorTest, MonitorButtonDirectsTheOutputIntoTheThumbnailOnce)
{
    edition(&AppGlobals::EditionRadio);
    const QString onAir = R"(SetTextLayer(5, "ON AIR", 250, 100, "Arial", 50, False, False, 255, -1, 0, 0))";

    frmMonitor* first = frmMonitor::ShowMonitor(&player);
    EXPECT_EQ(frmMonitor::Loaded(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(player.takeCalls(), (QStringList { onAir, "SetMonitorWindow(0, Picture1)" }));
    EXPECT_EQ(player.monitorWindows(), QList<QWidget*> { first->Picture1 });

    // Pressed again while open: only the picture is directed again.
    EXPECT_EQ(frmMonitor::ShowMonitor(&player), first);
    EXPECT_EQ(player.takeCalls(), QStringList { "SetMonitorWindow(0, Picture1)" });

    first->close();
    // Closing only queues the deletion, so first can still be read until the flush below.
    EXPECT_FALSE(first->Timer1->isActive());
    EXPECT_EQ(frmMonitor::Loaded(), nullptr);
    EXPECT_TRUE(player.monitorWindows().isEmpty());
    EXPECT_EQ(player.layer(5)->source, "ON AIR"); // the text stays on air
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Drops what closing recorded, leaving only the second press to compare.
    player.takeCalls();

    // The next press loads it afresh and sends the text again.
    frmMonitor::ShowMonitor(&player);
    EXPECT_EQ(player.takeCalls(), (QStringList { onAir, "SetMonitorWindow(0, Picture1)" }));
}

TEST_F(MonitorTest, TickWithoutTheOutputPlayerLeavesTheBars)
{
    edition(&AppGlobals::EditionVideo);
    auto gone = std::make_unique<CadmerDouble>();
    frmMonitor monitor(gone.get(), [] { return 0.0; });
    // The player dies before the window, so the tick must notice that and leave the cover at its
    // full 200.
    gone.reset();
    monitor.Timer1_Timer();
    EXPECT_EQ(monitor.picVUBARDL->height(), 200);
}
