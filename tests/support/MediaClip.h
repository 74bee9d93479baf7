#pragma once

#include <QString>
#include <optional>

// How a test clip is made with ffmpeg from lavfi sources.
struct ClipRecipe {
    // The picture, a lavfi source such as "testsrc=size=160x120:rate=25"; empty for sound only.
    QString video = QStringLiteral("testsrc=size=160x120:rate=25");
    double seconds = 1;
    // A 440 Hz tone beside the picture.
    bool tone = true;
    // The x264 preset of an .mp4 or a .ts (yuv420p, a key frame every two
    // seconds, aac sound, as a channel's files and its pushes are); other
    // containers take ffmpeg's codecs.
    QString preset = QStringLiteral("ultrafast");
    // Without the tone, a sound track of silence (none at all unless set).
    bool silentTrack = false;
    // The sound, a lavfi source in place of the tone or the silence, such as
    // "sine=frequency=1000:sample_rate=48000" or pink noise.
    QString sound = {};
    // An FFmpeg filter the sound goes through first, such as a volume that changes over time.
    QString soundFilter = {};
    // The sound brought in stereo to this integrated loudness (LUFS, as
    // ffmpeg's ebur128 reads it) in one gain step.
    std::optional<double> lufs = {};
    // A click of 1 ms in the middle of each second at twice full scale beside
    // the sound at its level: transients at full scale or above it (an .mp4's
    // AAC holds its sound to full scale).
    bool peaks = false;
    // The bit rate of an .mp4's AAC sound, such as "256k" (ffmpeg's own where empty).
    QString soundBitRate = {};
};

// Makes `file` unless it is there already, under a temporary name renamed into
// place, so a run cut off halfway leaves no half file behind. Returns whether
// the file is there.
bool makeClip(const QString& file, const ClipRecipe& recipe = {});

// A folder in the temporary folder where the benchmarks keep their clips between runs.
QString keptClipFolder();

// Makes `file` (an .mp4: x264 and AAC, 48 kHz stereo) of `seconds` with the
// lavfi picture `video` and the lavfi sound `sound` (a tone, pink noise)
// unless it is there, as makeClip does.
bool makeClipWithSound(const QString& file, const QString& video, const QString& sound, double seconds);
