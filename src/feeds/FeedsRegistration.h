#pragma once

// Registers the windows of the feeds (weather, cricket scores, the logins, the
// support page, the play-log service) and the operator window's buttons that
// open them, and installs the output window's link to the telephone remote,
// the ad-play report and the score bar. Once the event loop runs, after the
// settings have loaded, the play-log service starts. Called once at start-up.
void registerFeedsAtStartUp();

// The windows, the operator buttons and the link without starting any
// service (tests; OperatorPanels::clear() forgets the buttons).
void registerFeedsWindows();
void installFeedsLink();
