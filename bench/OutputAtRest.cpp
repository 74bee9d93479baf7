#include "OutputAtRest.h"

#include "media/CadmerPlayer.h"

#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void serveFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void measureOutputAtRest(benchmark::State& state, CadmerPlayer& player, const std::function<void()>& putOnAir)
{
    putOnAir();
    player.waitForMainFrame(5000);
    serveFor(3000); // settles
    const quint64 composed = player.composedFrames();
    const CpuMeter meter;
    serveFor(20000);
    state.counters["cpu_percent_of_a_core"] = 100.0 * meter.perSecond();
    state.counters["frames_composed"] = double(player.composedFrames() - composed);
}
