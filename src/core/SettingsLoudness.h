#pragma once

#include <QtGlobal>

// The channel's loudness: the target each clip plays at (LUFS), the most a
// quiet clip is raised (dB), whether clips are brought to the target at all,
// and the true-peak ceiling of everything that goes out (dBTP).
struct LoudnessSettings {
    double LoudnessTarget = -23;
    double LoudnessMaxGain = 12;
    qint16 LoudnessNormalize = 1;
    double TruePeakLimit = -1.0;
};
