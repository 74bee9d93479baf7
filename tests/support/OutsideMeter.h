#pragma once

#include <QString>

// An outside meter of a file's sound, beside which the program's own
// figures are judged: ffmpeg's ebur128 filter with its true peak.
namespace OutsideMeter {

struct Reading {
    double integrated = 0; // LUFS
    double range = 0; // LU
    double truePeak = 0; // dBTP
    bool ok = false;
};
// The file's sound from `from` for `length` seconds (0: to the end).
Reading ffmpeg(const QString& file, double from = 0, double length = 0);
// The sound ffmpeg makes of `source` through the filter graph `graph`.
Reading ffmpegThrough(const QString& source, const QString& graph);

}
