#pragma once

#include <QLoggingCategory>

// The diagnostic log: one category per subsystem ("pellior.engine"), plus the
// player's own messages and the errors that handlers trap or ignore, so that
// a fault report can be read by the part of the program it concerns.
Q_DECLARE_LOGGING_CATEGORY(logPlatform)
Q_DECLARE_LOGGING_CATEGORY(logMpv)
Q_DECLARE_LOGGING_CATEGORY(logErrors)
Q_DECLARE_LOGGING_CATEGORY(logCore)
Q_DECLARE_LOGGING_CATEGORY(logUi)
Q_DECLARE_LOGGING_CATEGORY(logPlaylist)
Q_DECLARE_LOGGING_CATEGORY(logEngine)
Q_DECLARE_LOGGING_CATEGORY(logOverlays)
Q_DECLARE_LOGGING_CATEGORY(logSchedule)
Q_DECLARE_LOGGING_CATEGORY(logAds)
Q_DECLARE_LOGGING_CATEGORY(logNews)
Q_DECLARE_LOGGING_CATEGORY(logScreen)
Q_DECLARE_LOGGING_CATEGORY(logLive)
Q_DECLARE_LOGGING_CATEGORY(logMontage)
Q_DECLARE_LOGGING_CATEGORY(logPrefs)
Q_DECLARE_LOGGING_CATEGORY(logTools)
Q_DECLARE_LOGGING_CATEGORY(logFeeds)
