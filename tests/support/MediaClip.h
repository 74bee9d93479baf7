#pragma once

#include <QString>

// How a test clip is made with ffmpeg from lavfi sources.
struct ClipRecipe {
    // The picture, a lavfi source such as "testsrc=size=160x120:rate=25"; empty for sound only.
    QString video = QStringLiteral("testsrc=size=160x120:rate=25");
    double seconds = 1;
    // A 440 Hz tone beside the picture.
    bool tone = true;
    // The x264 preset of an .mp4 (yuv420p, a key frame every two seconds, aac
    // sound, as a channel's files are); other containers take ffmpeg's codecs.
    QString preset = QStringLiteral("ultrafast");
    // Without the tone, a sound track of silence (none at all unless set).
    bool silentTrack = false;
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
