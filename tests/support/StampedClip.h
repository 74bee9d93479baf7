#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QImage;

// Test clips whose every frame carries its clip's id and its own number, so
// that what reaches the output can be read back by content: the upper half
// shows the frame number, the lower half the clip's id, each as ten bands
// across the picture, bit 0 leftmost (white = 1).
struct FrameStamp {
    int clip = 0;
    int frame = 0;
    bool operator==(const FrameStamp&) const = default;
};

// The frames a second of a stamped clip.
constexpr int StampedClipRate = 25;

// Makes `file` unless it is there: `frames` frames of clip `id` at `size`, with a tone.
bool makeStampedClip(const QString& file, int id, int frames, QSize size = QSize(160, 120));

// The stamp of the stamped picture that fills `area` of `image` (20 pixels read).
FrameStamp readStamp(const QImage& image, const QRect& area);
