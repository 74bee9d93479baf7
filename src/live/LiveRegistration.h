#pragma once

// Installs the live inputs: their link to the output window, the live and
// chroma panels of the operator window, the live input settings window and
// the live views panel. Called once at start-up.
void registerLiveAtStartUp();
