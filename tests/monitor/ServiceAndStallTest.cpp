#include "monitor/AlertBanner.h"
#include "monitor/ServiceNotify.h"
#include "monitor/StallWatch.h"
#include "monitor/StandingAlerts.h"
#include "support/NotifySocket.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// The environment of a service the manager watches, taken as the program
// takes it at its start, for as long as it lives.
struct ManagedService {
    explicit ManagedService(const NotifySocket& socket, const QByteArray& watchdogUsec, const QByteArray& watchdogPid = {})
    {
        qputenv("NOTIFY_SOCKET", socket.path().toLocal8Bit());
        qputenv("WATCHDOG_USEC", watchdogUsec);
        if (!watchdogPid.isEmpty()) qputenv("WATCHDOG_PID", watchdogPid);
        ServiceNotify::takeFromEnvironment();
    }
    ~ManagedService() { ServiceNotify::takeFromEnvironment(); }
};

}

// Under a service manager: READY=1 once, WATCHDOG=1 at half the interval
// the manager asks for, the status line when it changes, STOPPING=1.
TEST(ServiceNotify, TellsTheManagerOnItsSocket)
{
    NotifySocket socket;
    ASSERT_TRUE(socket.ready());
    ManagedService managed(socket, "400000", QByteArray::number(qint64(QCoreApplication::applicationPid())));
    // Nothing the program starts inherits the manager's words.
    for (const char* name : { "NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID" })
        EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name;
    ServiceNotify service;
    service.ready();
    service.ready();
    service.status("On air: Match");
    service.status("On air: Match");
    ASSERT_TRUE(serveUntil([&] { return socket.times("WATCHDOG=1").size() >= 6; }, 10000));
    const QList<qint64> beats = socket.times("WATCHDOG=1");
    for (qsizetype i = 1; i < beats.size(); ++i)
        EXPECT_NEAR(double(beats[i] - beats[i - 1]), 200, 120) << i;
    service.stopping();
    serveUntil([&] { return !socket.times("STOPPING=1").isEmpty(); }, 2000);
    EXPECT_EQ(socket.times("READY=1").size(), 1);
    EXPECT_EQ(socket.times("STATUS=On air: Match").size(), 1);
    EXPECT_EQ(socket.times("STOPPING=1").size(), 1);
}

// Without NOTIFY_SOCKET nothing is said and no timer runs.
TEST(ServiceNotify, SaysNothingWithoutAManager)
{
    NotifySocket socket;
    qputenv("WATCHDOG_USEC", "200000");
    ServiceNotify::takeFromEnvironment();
    ServiceNotify service;
    service.ready();
    service.stopping();
    EXPECT_TRUE(service.findChildren<QObject*>().isEmpty());
    qunsetenv("WATCHDOG_USEC");
    EXPECT_FALSE(ServiceNotify::managed());
}

// A watchdog the manager set for another process (the one that started
// this) runs no heartbeat here; the socket is still the service's.
TEST(ServiceNotify, RunsNoHeartbeatForAnotherProcesssWatchdog)
{
    NotifySocket socket;
    ManagedService managed(socket, "200000", QByteArray::number(qint64(QCoreApplication::applicationPid()) + 1));
    ServiceNotify service;
    EXPECT_TRUE(ServiceNotify::managed());
    EXPECT_TRUE(service.findChildren<QObject*>().isEmpty());
    service.ready();
    EXPECT_TRUE(serveUntil([&] { return !socket.times("READY=1").isEmpty(); }, 2000));
}

// The UI thread held past the limit is a stall from the watch's own thread,
// dated from when the hold began; it ends when the thread is free again.
TEST(StallWatch, AlertsWhileTheUiThreadIsHeldPastTheLimit)
{
    std::atomic<qint64> held { 0 };
    StallWatch watch([&] { return held.load(); });
    watch.setLimit(0.5);
    watch.setEntry("Match", "/media/match.mp4");
    StandingAlerts& alerts = StandingAlerts::instance();
    held = 400;
    serveUntil([] { return false; }, 2 * StallWatch::LookEveryMs);
    EXPECT_FALSE(alerts.stands("stall"));
    held = 800;
    ASSERT_TRUE(serveUntil([&] { return alerts.stands("stall"); }, 2000));
    const Alert stall = alerts.standing().value(0);
    EXPECT_EQ(stall.entry, "Match");
    EXPECT_NEAR(double(stall.since.msecsTo(QDateTime::currentDateTime())), 800, 400);
    held = 0;
    EXPECT_TRUE(serveUntil([&] { return !alerts.stands("stall"); }, 2000));
}

// The banner stands across the top of the window while an alert stands,
// lets every click through, and goes when the last alert ends.
TEST(AlertBanner, StandsOverTheWindowUntilTheLastAlertEnds)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    StandingAlerts& alerts = StandingAlerts::instance();
    AlertBanner::showOn(&window);
    EXPECT_EQ(AlertBanner::of(&window), nullptr);
    alerts.start("black", "Match", "/media/match.mp4");
    alerts.start("silence", "Match", "/media/match.mp4");
    AlertBanner::showOn(&window);
    AlertBanner* banner = AlertBanner::of(&window);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains("BLACK since ")) << banner->text().toStdString();
    EXPECT_TRUE(banner->text().contains("SILENCE since ")) << banner->text().toStdString();
    EXPECT_TRUE(banner->text().endsWith(" - Match")) << banner->text().toStdString();
    EXPECT_TRUE(banner->testAttribute(Qt::WA_TransparentForMouseEvents));
    window.resize(1200, 700);
    EXPECT_EQ(banner->width(), 1200);
    alerts.end("black");
    AlertBanner::showOn(&window);
    EXPECT_TRUE(banner->isVisible());
    alerts.end("silence");
    AlertBanner::showOn(&window);
    EXPECT_FALSE(banner->isVisible());
}
