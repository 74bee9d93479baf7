#pragma once

// Installs the overlays at start-up: the output window's links to the
// overlay frame and the scroll band, and the band's cases of the player's
// end events.
void registerOverlaysAtStartUp();
