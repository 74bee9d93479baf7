#pragma once

#include "loudness/ClipLoudness.h"
#include "loudness/LoudnessGain.h"

#include <atomic>

// Where the gain to the target pushes a clip's peaks into the true-peak
// limiter, the limiter takes loudness off them: what leaves it would land
// under the target. The lift is the gain that puts back (dB, 0 where the
// limiter does not act): the clip is measured through the output's own gain
// and limiter, and the gain corrected until what leaves the limiter is at
// the target, within the greatest gain.
double limiterLift(const QString& path, double from, double till, const ClipLoudness& loudness,
    const LoudnessRule& rule, const std::atomic_bool* cancel = nullptr);
