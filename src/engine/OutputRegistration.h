#pragma once

// Hands the operator window its output window (frmPlay, loaded when a
// session starts and unloaded when it stops), the align-to-the-clock step,
// and links the session flags the two windows share. Called once at start-up.
void registerOutputWindow();

class frmPlay;
// Points the fillers link (filler blocks, coming-up lists, the slots' music)
// at a loaded output window.
void installWindowFillers(frmPlay* window);
