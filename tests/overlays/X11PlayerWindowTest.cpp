// The signage player's window on a real X11 display, with xclock standing in
// for the player. Skipped where the tests run headless, unless the run asks
// for it (PELLIOR_NEEDS_X11, as the test run under a virtual X server does).
#include "overlays/X11PlayerWindow.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

TEST(X11PlayerWindow, FindsTheWindowByItsProcessIdAndPlacesIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || QStandardPaths::findExecutable("xclock").isEmpty()) {
        if (qEnvironmentVariableIsSet("PELLIOR_NEEDS_X11"))
            FAIL() << "no X11 display (QT_QPA_PLATFORM=xcb) or no xclock";
        GTEST_SKIP() << "needs an X11 display (QT_QPA_PLATFORM=xcb) and xclock";
    }
    QProcess player;
    player.start("xclock", {});
    ASSERT_TRUE(player.waitForStarted());
    X11PlayerWindow window;
    ASSERT_TRUE(window.available());
    const auto waitFor = [&](auto done) {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QThread::msleep(20);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return window.left(player.processId()).has_value(); }));
    EXPECT_FALSE(window.left(player.processId() + 100000).has_value());
    ASSERT_TRUE(window.place(player.processId(), QRect(100, 200, 320, 240)));
    EXPECT_TRUE(waitFor([&] { return window.left(player.processId()) == 100; }));
    window.hide(player.processId());
    player.kill();
    player.waitForFinished();
}
