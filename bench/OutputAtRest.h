#pragma once

#include <functional>

class CadmerPlayer;
namespace benchmark {
class State;
}

// CPU seconds the process has used so far, every thread counted.
double processCpuSeconds();

// Serves events for `ms`.
void serveFor(int ms);

// Puts a still on `player` as its main video by `putOnAir`, lets it settle,
// then sets the run's counters for the next twenty seconds (long enough for
// every once-a-second and slower tick of a session): the CPU used in percent
// of one core and the frames composed.
void measureOutputAtRest(benchmark::State& state, CadmerPlayer& player, const std::function<void()>& putOnAir);
