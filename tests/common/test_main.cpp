#include "platform/EventLoopChoice.h"
#include "support/DoublePlayers.h"
#include "support/LinkFakes.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs on one QApplication, headless unless told otherwise,
// and its windows get recording player doubles unless a test asks for the real player.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    EventLoopChoice::useQtDispatcher(); // as the program does
    QApplication app(argc, argv);
    useDoublePlayers();
    useLinkFakes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
