#include "engine/EventLoopWatchdog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Keeps the UI thread busy for `ms` without serving events.
void busy(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) { }
}

// Serves events until the tasks posted so far have run and the heartbeat has come once more.
void serve()
{
    QEventLoop loop;
    QTimer::singleShot(3 * EventLoopWatchdog::HeartbeatMs, &loop, &QEventLoop::quit);
    loop.exec();
}

}

TEST(EventLoopWatchdog, ReportsWorkThatHoldsTheUiThreadBeyondTheBudget)
{
    EventLoopWatchdog watchdog;
    QStringList reports;
    watchdog.report = [&](const QString& text) { reports << text; };
    watchdog.start();

    QTimer::singleShot(0, [] {
        const EventLoopWatchdog::Step step("Cadmer1_MediaEnded");
        busy(3 * EventLoopWatchdog::BudgetMs);
    });
    serve();
    // A loaded machine may hold the thread elsewhere too: only these two are sure.
    EXPECT_TRUE(reports.filter(QRegularExpression("^Cadmer1_MediaEnded took \\d+ ms$")).size() == 1)
        << reports.join("|").toStdString();
    EXPECT_TRUE(
        reports.filter(QRegularExpression("^UI thread held \\d+ ms \\(in Cadmer1_MediaEnded\\)$")).size()
        == 1)
        << reports.join("|").toStdString();

    // Stopped (the session is over), it reports nothing.
    watchdog.stop();
    reports.clear();
    QTimer::singleShot(0, [] {
        const EventLoopWatchdog::Step step("PlayTopVideo");
        busy(3 * EventLoopWatchdog::BudgetMs);
    });
    serve();
    EXPECT_TRUE(reports.isEmpty());
}

// At rest the heartbeat sleeps (the output on air costs no wakeups of it):
// the thread's return to its event loop stops it and its next event starts
// it again before that event runs, so a hold that begins after a quiet
// spell is reported as one during steady work is.
TEST(EventLoopWatchdog, SleepsWhileTheUiThreadWaitsAndWakesWithItsNextEvent)
{
    EventLoopWatchdog watchdog;
    QStringList reports;
    watchdog.report = [&](const QString& text) { reports << text; };
    watchdog.start();
    ASSERT_TRUE(watchdog.isBeating());
    const auto backInTheLoop
        = [] { QMetaObject::invokeMethod(QAbstractEventDispatcher::instance(), "aboutToBlock"); };
    const auto anEvent = [] {
        QObject anyone;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&anyone, &event);
    };

    backInTheLoop();
    EXPECT_FALSE(watchdog.isBeating());
    anEvent();
    EXPECT_TRUE(watchdog.isBeating());
    backInTheLoop();
    EXPECT_FALSE(watchdog.isBeating());

    QTimer::singleShot(0, [] {
        const EventLoopWatchdog::Step step("DeleteTopVideo");
        busy(3 * EventLoopWatchdog::BudgetMs);
    });
    serve();
    EXPECT_TRUE(
        reports.filter(QRegularExpression("^UI thread held \\d+ ms \\(in DeleteTopVideo\\)$")).size() == 1)
        << reports.join("|").toStdString();

    // Inside a step that yields, the beat that comes late in the yield tells the hold.
    reports.clear();
    QTimer::singleShot(0, [] {
        const EventLoopWatchdog::Step step("SHOWPLAYLIST");
        busy(3 * EventLoopWatchdog::BudgetMs);
        QCoreApplication::processEvents();
    });
    serve();
    EXPECT_TRUE(reports.filter(QRegularExpression("^UI thread held \\d+ ms \\(in SHOWPLAYLIST\\)$")).size() == 1)
        << reports.join("|").toStdString();

    // Stopped, no event wakes it.
    watchdog.stop();
    anEvent();
    EXPECT_FALSE(watchdog.isBeating());
}
