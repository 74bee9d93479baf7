#pragma once

#include "SettingsPlayout.h"
#include "SettingsScroll.h"
#include "SettingsNowNext.h"
#include "SettingsNews.h"
#include "SettingsPositions.h"
#include "SettingsStartOfRun.h"
#include "SettingsLogos.h"
#include "SettingsLive.h"
#include "SettingsFeeds.h"
#include "SettingsAlerts.h"
#include "SettingsLoudness.h"
#include "SettingsControl.h"
#include "SettingsDistribution.h"

// The in-memory copy of every setting, one field per key and named after it,
// grouped by the part of the program that uses them (Settings.news.InfoLine1Top).
// Loaded once at start (SettingsLoader); from then on every part reads the
// fields, and every editor writes the key and the field together
// (SettingsFile::writeSetting). Fields start at 0 or empty text.
struct SettingsStore {
    PlayoutSettings playout;
    ScrollSettings scroll;
    NowNextSettings nowNext;
    NewsSettings news;
    PositionSettings positions;
    StartOfRunSettings run;
    LogoSettings logos;
    LiveSettings live;
    FeedsSettings feeds;
    AlertSettings alerts;
    LoudnessSettings loudness;
    ControlSettings control;
    DistributionSettings distribution;
};

extern SettingsStore Settings;
