#pragma once

// Installs the channel's loudness: the gain and limit of the output's
// players, the link of the output window, and the meter on the operator's
// panel. Called once at start-up.
void registerLoudnessAtStartUp();
