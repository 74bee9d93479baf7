// Whether the output window is seen, as a real X server says it; run under a
// virtual X server (the monitor_x11 run, PELLIOR_NEEDS_X11), skipped elsewhere.
#include "monitor/OutputOnScreen.h"
#include "support/ServeUntil.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* xConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}

// Shown and uncovered it is seen; another program's window over most of it
// covers it, one over a corner does not, nor does the program's own (the
// operator brings it over the output on one display); unmapped behind Qt's
// back it is not seen.
TEST(OutputOnX11, TheXServerSaysWhetherTheOutputWindowIsSeen)
{
    if (!xConnection()) {
        if (qEnvironmentVariableIsSet("PELLIOR_NEEDS_X11")) FAIL() << "no X11 display (QT_QPA_PLATFORM=xcb)";
        GTEST_SKIP() << "no X11 display";
    }
    QWidget output;
    output.setGeometry(100, 100, 400, 300);
    output.show();
    ASSERT_TRUE(serveUntil([&] { return OutputOnScreen::whyNot(output).isEmpty(); }, 5000))
        << OutputOnScreen::whyNot(output).toStdString();

    QWidget corner;
    corner.setWindowFlag(Qt::X11BypassWindowManagerHint);
    corner.setGeometry(100, 100, 100, 100);
    corner.show();
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(OutputOnScreen::whyNot(output), "");

    QWidget ours;
    ours.setWindowFlag(Qt::X11BypassWindowManagerHint);
    ours.setGeometry(120, 120, 400, 300);
    ours.show();
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(OutputOnScreen::whyNot(output), "") << "the program's own window";
    ours.hide();

    QProcess cover;
    cover.start(QStringLiteral("xlogo"), { QStringLiteral("-geometry"), QStringLiteral("400x300+120+120") });
    ASSERT_TRUE(cover.waitForStarted()) << "xlogo (x11-apps)";
    EXPECT_TRUE(serveUntil([&] { return OutputOnScreen::whyNot(output) == "output window covered"; }, 5000))
        << OutputOnScreen::whyNot(output).toStdString();
    cover.kill();
    cover.waitForFinished();
    EXPECT_TRUE(serveUntil([&] { return OutputOnScreen::whyNot(output).isEmpty(); }, 3000));

    xcb_unmap_window(xConnection(), xcb_window_t(output.winId()));
    xcb_flush(xConnection());
    EXPECT_TRUE(serveUntil([&] { return OutputOnScreen::whyNot(output) == "output window not mapped"; }, 3000))
        << OutputOnScreen::whyNot(output).toStdString();
}
