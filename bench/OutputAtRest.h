#pragma once

class CadmerPlayer;
class QString;
namespace benchmark {
class State;
}

// CPU seconds the process has used so far, every thread counted.
double processCpuSeconds();

// Serves events for `ms`.
void serveFor(int ms);

// Puts the still `picture` on `player` as its main video, lets it settle for a
// second, then sets the run's counters for the next five seconds: the CPU
// used in percent of one core and the frames composed.
void measureOutputAtRest(benchmark::State& state, CadmerPlayer& player, const QString& picture);
