#include "OutputAtRest.h"

#include "UiThreadWakes.h"
#include "media/CadmerPlayer.h"
#include "ui/GetWorkingSetText.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

double loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

double residentMegabytes()
{
    const double bytes = OwnWorkingSet();
    return bytes > 0 ? bytes / (1 << 20) : -1;
}

HeapFigures heapFigures()
{
    const struct mallinfo2 info = mallinfo2();
    return { double(info.uordblks + info.hblkhd) / (1 << 20), double(info.fordblks) / (1 << 20) };
}

void serveFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void measureOutputAtRest(
    benchmark::State& state, CadmerPlayer& player, const std::function<void()>& putOnAir, int measureMs)
{
    putOnAir();
    player.waitForMainFrame(5000);
    serveFor(3000); // settles
    const quint64 composed = player.composedFrames();
    const UiThreadWakes wakes;
    const CpuMeter meter;
    serveFor(measureMs);
    state.counters["cpu_percent_of_a_core"] = 100.0 * meter.perSecond();
    state.counters["ui_thread_wakes_per_s"] = wakes.count() / (meter.clock.elapsed() / 1000.0);
    state.counters["frames_composed"] = double(player.composedFrames() - composed);
}
