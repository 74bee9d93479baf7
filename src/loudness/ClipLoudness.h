#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

// What the measurement found of a clip's sound (or its From-To range), to
// ITU-R BS.1770-4 / EBU R128: integrated loudness (LUFS), loudness range
// (LU) and true peak (dBTP) of the sound as the output plays it, in stereo.
struct ClipLoudness {
    enum class Kind { Measured, Silent, Undecodable };
    Kind kind = Kind::Undecodable;
    double integrated = 0;
    double range = 0;
    double truePeak = 0;
    // What the gain to the target needs on top (dB) where the true-peak
    // limiter takes loudness off the clip's peaks: found by measuring what
    // leaves the limiter (LimiterLift), 0 where it does not act.
    double limiterLift = 0;

    bool measured() const { return kind == Kind::Measured; }
    bool operator==(const ClipLoudness&) const = default;
};

// Decodes the sound of the local file `path` between `from` and `till`
// seconds (0, 0: all of it) and measures it. Silent: the file has no sound,
// or its sound lies below the gate throughout; Undecodable: it does not open
// or its sound does not decode. A measurement that `cancel` stops on the way
// answers Undecodable.
ClipLoudness measureClipLoudness(
    const QString& path, double from = 0, double till = 0, const std::atomic_bool* cancel = nullptr);
// The same of the sound as FFmpeg's filter graph `graph` (one stereo input,
// one output) makes it: its integrated loudness and true peak (no range).
ClipLoudness measureClipLoudnessThrough(const QString& path, double from, double till, const QByteArray& graph,
    const std::atomic_bool* cancel = nullptr);
