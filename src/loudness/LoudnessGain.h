#pragma once

#include "loudness/ClipLoudness.h"

#include <QByteArray>
#include <optional>

// What the channel's settings ask of its sound.
struct LoudnessRule {
    double target = -23; // LUFS
    double maxGain = 12; // dB
    bool normalize = true;
    double truePeakLimit = -1; // dBTP

    // The settings as they are now.
    static LoudnessRule fromSettings();
};

// The gain, in dB, that brings a clip to the target as it leaves the
// limiter: none for a clip that is not measured (or has no sound) and while
// normalising is off, never more than the greatest gain.
double gainFor(const std::optional<ClipLoudness>& loudness, const LoudnessRule& rule);

// The filter graph (FFmpeg's) that plays a media at `gainDb` and keeps what
// goes out under the true-peak limit: a look-ahead limiter at twice the
// rate, so that the peaks between samples are caught too, back at the
// output's rate. And the same as mpv's sound filter list, with the meter of
// what the player puts out after it.
QByteArray soundFilterGraph(double gainDb, const LoudnessRule& rule);
QByteArray soundFilters(double gainDb, const LoudnessRule& rule);
// The label of the meter of what a player puts out of its media, after the
// limiter (FFmpeg's ebur128 filter: its figures so far in its metadata).
inline const QByteArray EntryMeterLabel = "entrymeter";
// The label of those filters in mpv's list, and the command their gain
// takes a new gain by as the media plays (no other filter of theirs takes it).
inline const QByteArray GainLabel = "loudness";
inline const QByteArray GainCommand = "volume";
// The gain as the gain filter takes it.
QByteArray gainArgument(double gainDb);
