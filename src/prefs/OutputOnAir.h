#pragma once

class frmPlay;

// The running output as the settings dialog's switches see it.
namespace OutputOnAir {

// OnAirFlag is 1: the output window plays an item, a filler or live.
bool onAir();

// The loaded output window, or nullptr.
frmPlay* window();

}
