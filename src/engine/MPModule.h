#pragma once

#include <QString>

// Conversions between a count of seconds and the "HH:MM:SS" text in which
// start times, positions, marks and durations are shown and stored.
namespace MPModule {

// "HH:MM:SS"; hours take as many digits as they need and only 24 wraps to 00
// (90000 gives "25:00:00"); negative counts keep their signs ("-01:59:-01").
QString SecondsToHMS(qint32 seconds);

// Reads by position from the end: the last two characters are the seconds,
// the two starting five from the end the minutes, everything before the
// hours, each piece by its leading number. Shorter than six characters
// raises error 5.
double HMSToSeconds(const QString& text);

}
