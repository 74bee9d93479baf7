#pragma once

#include "ControlProgram.h"

class frmMovieData;

// A spot ad of the ads folder played now, as the operator plays one: the
// ADS list's file loaded, inserted after the entry on air, and Next pressed;
// it goes on air as a spot ad (the logos kept off breaks hide) and the queue
// goes on after it.
namespace SpotAdControl {
ControlProgram::Outcome play(frmMovieData& window, const QString& file);
}
