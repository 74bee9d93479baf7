#pragma once

// Installs the ads subsystem at start-up: the reader through which the
// scroll band plays the ad and ad-group files.
void registerAdsAtStartUp();
