#pragma once

#include <QElapsedTimer>
#include <functional>

class CadmerPlayer;
namespace benchmark {
class State;
}

// CPU seconds the process has used so far, every thread counted.
double processCpuSeconds();

// CPU-seconds a second the process has used since the meter was made.
struct CpuMeter {
    double cpu = processCpuSeconds();
    QElapsedTimer clock;
    CpuMeter() { clock.start(); }
    double perSecond() const { return (processCpuSeconds() - cpu) / (clock.elapsed() / 1000.0); }
};

// The one-minute load average of the machine, -1 when unknown.
double loadAverage();

// The process's resident memory in megabytes (VmRSS).
double residentMegabytes();

// The allocator's heaps, every thread's: the megabytes in use, and those
// freed and kept for the next allocations.
struct HeapFigures {
    double usedMb;
    double keptFreeMb;
};
HeapFigures heapFigures();

// Serves events for `ms`.
void serveFor(int ms);

// Puts a still on `player` as its main video by `putOnAir`, lets it settle,
// then sets the run's counters for the next `measureMs` (twenty seconds are
// long enough for every once-a-second and slower tick of a session): the CPU
// used in percent of one core, the times a second the UI thread woke and
// the frames composed.
void measureOutputAtRest(benchmark::State& state, CadmerPlayer& player, const std::function<void()>& putOnAir,
    int measureMs = 20000);
