#include "LoudnessGain.h"

#include "core/Settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int OutputRate = 48000; // the output sink's
// The limiter looks this far ahead (ms): well within a frame.
constexpr double LookAheadMs = 2;
// It aims this far (dB) under the ceiling: the way back to the output's rate,
// and the encoders of the recording and the streams, lift peaks a little.
constexpr double Headroom = 0.5;

}

LoudnessRule LoudnessRule::fromSettings()
{
    const LoudnessSettings& s = Settings.loudness;
    return { s.LoudnessTarget, s.LoudnessMaxGain, s.LoudnessNormalize != 0, s.TruePeakLimit };
}

double gainFor(const std::optional<ClipLoudness>& loudness, const LoudnessRule& rule)
{
    if (!rule.normalize || !loudness || !loudness->measured()) return 0;
    return std::min(rule.target - loudness->integrated + loudness->limiterLift, rule.maxGain);
}

QByteArray soundFilterGraph(double gainDb, const LoudnessRule& rule)
{
    // alimiter takes limits from -24 dB to full scale.
    const double limit = std::pow(10.0, std::clamp(rule.truePeakLimit - Headroom, -24.0, 0.0) / 20);
    // The gain is always there, at 0 dB too: a measurement that ends while
    // the media plays changes it as it plays (gainCommand).
    QByteArray graph = "volume=" + gainArgument(gainDb) + ",";
    // Twice the rate with short resampling filters finds the peaks between
    // samples as four times does (within the headroom) at a third of the CPU.
    return graph + "aresample=" + QByteArray::number(2 * OutputRate) + ":filter_size=16,alimiter=limit="
        + QByteArray::number(limit, 'f', 4) + ":attack=" + QByteArray::number(LookAheadMs)
        + ":release=50:level=disabled:latency=1,aresample=" + QByteArray::number(OutputRate) + ":filter_size=16";
}

QByteArray soundFilters(double gainDb, const LoudnessRule& rule)
{
    // The entry's own meter reads what leaves the limiter, from its first
    // sample to its last, as ffmpeg's meter reads it.
    return "@" + GainLabel + ":lavfi=[" + soundFilterGraph(gainDb, rule) + "],@" + EntryMeterLabel
        + ":lavfi=[ebur128=metadata=1:peak=true]";
}

QByteArray gainArgument(double gainDb) { return QByteArray::number(gainDb, 'f', 2) + "dB"; }
