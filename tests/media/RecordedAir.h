#pragma once

#include "support/StampedClip.h"

#include <QList>
#include <QString>
#include <QVector>

// A recording or stream of the output read back with ffmpeg: the stamp of
// every picture and the sound as 48 kHz mono, each with the time its stream
// starts at, so that sound and picture can be laid side by side.
struct RecordedAir {
    static constexpr int Rate = 48000;
    static constexpr int FramesPerSecond = 25;

    QList<FrameStamp> frames;
    QVector<qint16> sound;
    double videoStart = 0;
    double soundStart = 0;
    double duration = 0; // of the whole file, as ffprobe reads it

    // Reads `file`, whose pictures are 160x120.
    static RecordedAir read(const QString& file);

    double frameTime(int index) const { return videoStart + double(index) / FramesPerSecond; }
    // When the picture with this stamp is due: when it first shows, or when
    // one of the few after it first shows, less their distance (-1: none shows).
    double due(FrameStamp stamp) const;
    // The first and last moment within [from, to) where the sound is loud
    // (1 ms blocks over a tenth of full scale), or -1 for none.
    std::pair<double, double> loudBetween(double from, double to) const;
    // The sound's root mean square over [from, to), as a share of full scale.
    double level(double from, double to) const;
    // How often a second the sound crosses zero over [from, to), over two: its pitch.
    double pitch(double from, double to) const;
};

// A 2 s clip of 160x120 stamped pictures whose sound is a 1 kHz tone during
// frames 0-24 and silence after (made once per test program).
QString tonedClip(int id);
