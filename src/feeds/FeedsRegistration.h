#pragma once

// Registers the windows of the feeds (weather, cricket scores, the logins, the
// support page, the play-log service) and the operator window's buttons that
// open them, and installs the output window's link to the telephone remote,
// the ad-play report and the score bar. The stream test login and the
// play-log service start when the main window's load has read the settings
// (StartUp::startServices). Called once at start-up.
void registerFeedsAtStartUp();

// The windows, the operator buttons and the link without starting any
// service (tests; OperatorPanels::clear() forgets the buttons).
void registerFeedsWindows();
void installFeedsLink();
