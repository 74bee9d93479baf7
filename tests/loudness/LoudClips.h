#pragma once

#include <QString>

// Clips whose sound is mastered at a set loudness (a 160x120 picture at 25
// fps with AAC stereo sound at 256 kb/s), from the suite's one clip maker.
namespace LoudClips {

// PinkWithPeaks: pink noise at the level, with a click every second whose
// peaks stand above full scale (transients a true-peak limiter holds).
enum class Sound { Tone, PinkNoise, PinkWithPeaks };

// `seconds` of sound at `lufs` into `folder`; made once per folder.
QString make(const QString& folder, double lufs, Sound sound, double seconds);

}
