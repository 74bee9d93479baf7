#pragma once

#include <functional>

class frmMovieData;

// Panels that later subsystems lay into the operator window (the day
// schedule, the live ad list). Each registers its builder once at start-up;
// the window runs every builder during its load step, after its own controls
// and the media library are set up.
namespace OperatorPanels {

using Builder = std::function<void(frmMovieData& window)>;

void add(Builder builder);
// Forgets every builder (tests).
void clear();
void buildAll(frmMovieData& window);

}
