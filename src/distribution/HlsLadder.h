#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The renditions of the HLS: "1080p:5000,540p:1500" is a picture 1080 lines
// high at 5000 kb/s and one of 540 at 1500 kb/s, each as wide as the output's
// aspect makes it (an even number of pixels). Each is one H.264 encoding of
// the composed frame, scaled once, with the output's sound in AAC.
struct HlsRendition {
    QString name; // "1080p", the name of its playlist and segments
    QSize size;
    int kilobits = 0; // the video's bit rate
};

namespace HlsLadder {

constexpr int MostRenditions = 6;
constexpr int SoundKilobits = 128;

// The renditions of `text` at the output's `frameSize`; an entry that is not
// "<lines>p:<kb/s>" is skipped (and `refused` names it). Empty when none is left.
QList<HlsRendition> parse(const QString& text, QSize frameSize, QStringList* refused = nullptr);

// The H.264 level a picture of `size` at `framesPerSecond` needs, as the CODECS attribute names it: "avc1.640028".
QString codecs(QSize size, int framesPerSecond);
// The BANDWIDTH the master playlist gives: the peak of video, sound and the TS around them.
int bandwidth(const HlsRendition& rendition);

// ffmpeg's arguments after its inputs: the frame split once and scaled for
// each rendition, each encoded to MPEG-TS on its own descriptor (4, 5, ...),
// key frames every `segmentSeconds`, so every segment starts on one.
QStringList encoderArguments(const QList<HlsRendition>& renditions, int framesPerSecond, int segmentSeconds);

}
