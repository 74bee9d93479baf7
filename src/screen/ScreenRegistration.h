#pragma once

// Registers the logo window (frmChannelLogos, which the main menu's "Channel
// Logos" opens) and the positioning screen (frmPositioning2007) with Forms,
// and the file browser's answer to the logo window. Called once at start-up.
void registerScreenAtStartUp();
