#pragma once

#include <QSize>
#include <QString>

// A stamped clip of 3 s at 25 frames a second whose sound is a tone of the
// clip's own pitch during frames 0-24 and 50-74 and silence between. Played
// back to back, one entry's tone runs on into the next one's: sound cut short
// or doubled at a change shows as a gap or an overlap between two pitches.
constexpr int TonedClipFrames = 75;
// The tones lie in these frames: [0, 25) and [50, 75).
constexpr int ToneEndFrame = 25;
constexpr int SecondToneFrame = 50;

// The pitch of clip `id`'s tone in Hz (ids from 1); neighbouring ids differ by 250 Hz.
double tonePitch(int id);

// Makes `folder`/toned-<id>-<width>x<height>.<suffix> unless it is there,
// and returns its path: an .mkv keeps the tone as it is, an .mp4 carries it
// as a channel's files do (AAC).
QString makeTonedClip(
    const QString& folder, int id, QSize size = QSize(160, 120), const QString& suffix = "mkv");
