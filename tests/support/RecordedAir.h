#pragma once

#include "support/StampedClip.h"

#include <QList>
#include <QString>
#include <QVector>
#include <utility>

// The output as it went out, read back: the stamp of every picture and the
// sound as 48 kHz mono, each with its times, so that sound and picture can be
// laid side by side. From a recording or stream (read with ffmpeg, a picture
// a frame time), or caught on air (each picture at the time it was composed,
// the sound as a sound-server source carried it).
struct RecordedAir {
    static constexpr int Rate = 48000;
    static constexpr int FramesPerSecond = 25;

    QList<FrameStamp> frames;
    QList<double> frameTimes; // of each picture, in seconds; empty: one a frame time from videoStart
    QVector<qint16> sound;
    double videoStart = 0;
    double soundStart = 0;
    double duration = 0; // of the whole file, as ffprobe reads it

    // Reads `file`, whose pictures are 160x120.
    static RecordedAir read(const QString& file);

    double frameTime(int index) const
    {
        return frameTimes.isEmpty() ? videoStart + double(index) / FramesPerSecond : frameTimes.at(index);
    }
    // When the picture with this stamp first shows (-1: it does not).
    double shownAt(FrameStamp stamp) const;
    // When the picture with this stamp is due, as the pictures from it on
    // stand: the median, over it and the nine after it, of when each that
    // shows first shows less its distance from it, so that one picture held
    // or hurried tells nothing (-1: none shows).
    double due(FrameStamp stamp) const;
    // The first and last moment within [from, to) where a tone of `pitch`
    // sounds at a fifth of full scale or more, half a toned clip's tone (10 ms
    // windows a millisecond apart, each told by its middle: a tone's edge is
    // where half a window holds it), or -1 for none.
    std::pair<double, double> toneBetween(double pitch, double from, double to) const;
    // The sound's root mean square over [from, to), as a share of full scale.
    double level(double from, double to) const;
};
