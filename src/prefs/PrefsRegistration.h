#pragma once

// Registers the settings dialog and its small windows (the skin-bar chooser,
// the FLC viewer, the animated-bar preview) and the file browser's replies
// to the dialog. Called once at start-up.
void registerPrefsAtStartUp();
