#pragma once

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
