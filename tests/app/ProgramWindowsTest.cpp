// The program's windows on air as the screen shows them under a window
// manager: the program started as the operator starts it, its windows seen
// from outside, on the screen the test runs on.
#include "ProgramRun.h"

#include "support/ScreenWindows.h"
#include "support/ServeUntil.h"
#include "support/WindowCheck.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class ProgramWindows : public ProgramRun {
protected:
    static QString describe(const QList<ScreenWindows::Shown>& windows)
    {
        QStringList lines;
        for (const ScreenWindows::Shown& w : windows)
            lines << QStringLiteral("%1 at %2,%3 %4x%5")
                         .arg(w.title)
                         .arg(w.frame.x())
                         .arg(w.frame.y())
                         .arg(w.frame.width())
                         .arg(w.frame.height());
        return lines.join(QStringLiteral("; "));
    }
};

// On one display, with the output and the operator window up by the auto
// start: every framed window lies whole on the screen, title bar included;
// where the screen has room beside the output's picture, no window covers
// it; and the main menu, where it is shown, covers nothing of the operator
// window and is not covered by the output.
TEST_F(ProgramWindows, TheMenuKeepsClearOfTheOperatorWindowOnAir)
{
    if (!qEnvironmentVariableIsSet("PELLIOR_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
    platform = QStringLiteral("xcb");
    prepareSession(20);
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 2; }, 60000)) << playLogLines().join('\n').toStdString();
    const QList<ScreenWindows::Shown> windows = ScreenWindows::stacking();
    QScreen* display = QGuiApplication::primaryScreen();
    display->grabWindow(0).save(QStringLiteral("%1/program-on-air-%2x%3.png")
                                    .arg(WindowCheck::screenshotFolder())
                                    .arg(display->size().width())
                                    .arg(display->size().height()));
    const QString seen = describe(windows);
    const QRect screen = display->geometry();
    qsizetype menu = -1, operatorWindow = -1, output = -1;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const QString& title = windows[i].title;
        if (title.contains(QLatin1String("Display Screen"))) menu = i;
        else if (title.contains(QLatin1String(" VER: "))) operatorWindow = i;
        else if (title == u"pellior") output = i;
        EXPECT_TRUE(screen.contains(windows[i].frame)) << title.toStdString() << " off the screen: " << seen.toStdString();
    }
    ASSERT_GE(operatorWindow, 0) << seen.toStdString();
    ASSERT_GE(output, 0) << seen.toStdString();
    // The operator window goes beside a 720x576 output down to 860 pixels wide.
    if (screen.width() - windows[output].frame.width() >= 860) {
        for (qsizetype i = 0; i < windows.size(); ++i)
            if (i != output) {
                EXPECT_FALSE(windows[i].frame.intersects(windows[output].frame))
                    << windows[i].title.toStdString() << " over the output: " << seen.toStdString();
            }
    }
    if (menu >= 0) {
        EXPECT_FALSE(windows[menu].frame.intersects(windows[operatorWindow].frame)) << seen.toStdString();
        if (windows[menu].frame.intersects(windows[output].frame)) {
            EXPECT_GT(menu, output) << "the output covers the menu: " << seen.toStdString();
        }
    }
    ASSERT_TRUE(stopWith(SIGTERM));
}

}
