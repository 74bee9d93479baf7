#pragma once

#include <QString>

// Clips whose sound is mastered at a set loudness, made with ffmpeg (a
// 160x120 picture at 25 fps with AAC stereo sound), and ffmpeg's own
// reading of a file's loudness, beside which ours is judged.
namespace LoudClips {

// PinkWithPeaks: pink noise at the level, with a click every second
// whose peaks stand above full scale (transients a true-peak limiter holds).
enum class Sound { Tone, PinkNoise, PinkWithPeaks };

// `seconds` of sound at `lufs` into `folder`; made once per program.
QString make(const QString& folder, double lufs, Sound sound, double seconds);

struct Reading {
    double integrated = 0; // LUFS
    double range = 0; // LU
    double truePeak = 0; // dBTP
    bool ok = false;
};
// ffmpeg's ebur128 over the file's sound from `from` for `length` seconds (0: to the end).
Reading ffmpegReading(const QString& file, double from = 0, double length = 0);
// The same of the sound ffmpeg makes of `source` through the filter graph `graph`.
Reading ffmpegReadingThrough(const QString& source, const QString& graph);

}
