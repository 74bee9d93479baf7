#pragma once

// Installs the montage layouts: the press of the live views panel's layout buttons and the custom
// layout window. Called once at start-up.
void registerMontageAtStartUp();
