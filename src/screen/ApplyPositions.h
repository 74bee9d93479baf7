#pragma once

class frmPlay;

// The positioning screen's reach into the running output: the overlays it
// shows move to the saved positions at once, without a restart.
namespace ApplyPositions {

// The output window while a session has it loaded, else nullptr.
frmPlay* outputWindow();

// Re-issues the player calls of each family on air with the positions of
// the Settings fields, in the program's order, with the debug markers
// "RPO-1" .. "RPO-10-END". Nothing while no output window is loaded.
void ApplyPositionsToOverlays();

// Draws a test back-in counter ("00:00" over the back-in background) at
// its saved place on the output, which stays until the output's own now box
// or counter next uses those layers. Nothing while no output window is loaded.
void ShowBackinBox();

}
