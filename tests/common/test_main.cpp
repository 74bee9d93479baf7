#include "platform/EventLoopChoice.h"
#include "support/DoublePlayers.h"
#include "support/LinkFakes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs on one QApplication, with a state folder of its own, headless unless told otherwise,
// and its windows get recording player doubles unless a test asks for the real player.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    EventLoopChoice::useQtDispatcher(); // as the program does
    // What the program keeps in its state folder (held writes, alerts that
    // wait) stays with this test program: never the user's, never another's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    QApplication app(argc, argv);
    useDoublePlayers();
    useLinkFakes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
