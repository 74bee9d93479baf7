#pragma once

// Starts the control API once the settings have loaded, when they ask for it,
// with the program's own view of the operator and output windows.
void registerControlAtStartUp();
