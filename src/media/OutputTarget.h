#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// Where an encoder of the composed output sends its stream: a recording file,
// a push to a server, the stream server's clients (the encoder's standard
// output) or a V4L2 loopback device, the virtual camera. Video is H.264 and,
// except for the camera, the sound is AAC, in MPEG-TS (FLV for RTMP).
struct OutputTarget {
    enum class Kind { File, Push, Server, Camera, Outputs };
    Kind kind = Kind::File;
    QString muxer;
    QString url;
    // Kind::Outputs, an encoder of its own outputs (the HLS renditions): the
    // arguments after the inputs, and the pipe ends the child writes them to,
    // which it holds as descriptors 4, 5, ... ("pipe:4").
    QStringList outputArguments {};
    std::vector<int> outputDescriptors {};
};

namespace OutputTargets {

constexpr quint16 DefaultPushPort = 6677;

// A file path (a Windows path maps to its drive folder) records to it;
// "VIR" feeds the virtual camera. Raises error 5 for an empty path, 76 for a
// folder that does not exist and 68 when there is no virtual camera, each
// with a text that says so.
OutputTarget recording(const QString& target);

// An address of the allowed forms: a udp, tcp, srt or rtmp URL, or host[:port]
// sent over UDP (port 6677 when none). Anything else raises error 5. A URL's
// query, fragment and user are dropped: a push only ever connects out.
OutputTarget push(const QString& server);

// The stream server's feed: MPEG-TS on the encoder's standard output.
OutputTarget server();

// The V4L2 loopback device the "VIR" recording feeds (a setting of the program).
void setLoopbackDevice(const QString& device);
QString loopbackDevice();

// The sound input of the encoder, beside the frames on its standard input.
constexpr int SoundInput = 3;
// The first of a Kind::Outputs encoder's own outputs.
constexpr int FirstOwnOutput = 4;

// An encoder of its own outputs: `arguments` follow its inputs (the frames and the sound).
OutputTarget ownOutputs(QStringList arguments, std::vector<int> descriptors);

// ffmpeg's arguments: raw frames of `frameSize` (bgr0) at `framesPerSecond`
// on standard input and, except for the camera, 48 kHz stereo 16-bit sound on
// `SoundInput`; out to the camera, or to standard output in the target's
// muxer (the program sends it on): the target's address is never among them.
QStringList encoderArguments(const OutputTarget& target, QSize frameSize, int framesPerSecond);

// The target as the log names it: an RTMP address without its stream key.
QString shown(const OutputTarget& target);

}
