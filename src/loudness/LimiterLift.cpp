#include "LimiterLift.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// What leaves the limiter is at the target within this (LU): close enough to stop.
constexpr double Close = 0.1;
constexpr int MostPasses = 6;
constexpr double LeastSlope = 0.1;
// Peaks this far under the limit (dB) pass it untouched.
constexpr double Untouched = 1.5;

}

double limiterLift(const QString& path, double from, double till, const ClipLoudness& loudness,
    const LoudnessRule& rule, const std::atomic_bool* cancel)
{
    if (!rule.normalize || !loudness.measured()) return 0;
    ClipLoudness unlifted = loudness;
    unlifted.limiterLift = 0;
    const double plain = gainFor(unlifted, rule);
    if (loudness.truePeak + plain < rule.truePeakLimit - Untouched) return 0;
    // What leaves the limiter grows slower than the gain where it acts (and
    // the gate lets other blocks in): each pass steps along the slope the
    // passes before found.
    double gain = plain;
    double slope = 1;
    std::optional<std::pair<double, double>> before; // gain, loudness out
    for (int pass = 0; pass < MostPasses; ++pass) {
        const ClipLoudness limited = measureClipLoudnessThrough(path, from, till, soundFilterGraph(gain, rule), cancel);
        if (!limited.measured()) break;
        const double out = limited.integrated;
        if (std::abs(rule.target - out) < Close) break;
        if (before && std::abs(gain - before->first) > 0.01)
            slope = std::clamp((out - before->second) / (gain - before->first), LeastSlope, 1.0);
        before = { gain, out };
        const double next = std::min(gain + (rule.target - out) / slope, rule.maxGain);
        if (std::abs(next - gain) < 0.01) break; // at the greatest gain
        gain = next;
    }
    return std::max(0.0, gain - plain);
}
