#pragma once

#include <QString>

class CadmerPlayer;
namespace benchmark {
class State;
}

// A 20 s 1920x1080 50 fps clip with a tone, made once and kept between runs.
QString clip1080p50();

// Plays `file` on `player` from its start as fast as it decodes, until its end
// (five minutes at the most), and sets the run's frame counters: composed,
// dropped by the player, skipped by the compositor, and frames a second.
void playThroughAndCount(benchmark::State& state, CadmerPlayer& player, const QString& file);
