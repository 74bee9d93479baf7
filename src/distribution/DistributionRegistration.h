#pragma once

// Installs the distribution (the HLS with its cues, the pushes) behind the output window's link.
void registerDistributionAtStartUp();
