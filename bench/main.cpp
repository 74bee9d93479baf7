#include "PrivateGuard.h"
#include "platform/EventLoopChoice.h"
#include "platform/HeapReuse.h"
#include "support/DoublePlayers.h"
#include "support/LinkFakes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The benchmark program's main: windows and the player control need an
// application object, headless unless told otherwise. Windows get recording
// player doubles; a benchmark of the real player makes its own.
int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory(); // as the program does
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    EventLoopChoice::useQtDispatcher(); // as the program does
    QApplication app(argc, argv);
    const PrivateGuard guard;
    useDoublePlayers();
    useLinkFakes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
