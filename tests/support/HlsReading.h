#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What outside tools read of an HLS folder: the playlists as Debian's
// python3-m3u8 parses them, SCTE-35 sections as npm's scte35 decodes them,
// the segments as ffprobe sees them.
namespace HlsReading {

// {"variants":[{"uri","bandwidth","resolution":[w,h],"codecs","media":{"target","sequence","ended",
// "segments":[{"uri","duration","pdt","cue_out","cue_in","dateranges":[...]}]}}],"subtitles":[...]};
// empty when the parser failed.
QJsonObject playlists(const QString& folder);

// Whether npm's scte35 is in the build folder (npm install --prefix build/<dir>/node scte35).
bool scte35ParserInstalled();
// The decoded sections, in order (empty when the parser is not installed or failed).
QJsonArray scte35(const QStringList& hexSections);

// Every segment a playlist of the folder names that is not there.
QStringList missingSegments(const QString& folder);

// The first video frame of a segment: whether it is a key frame, and its time in seconds.
struct FirstFrame {
    bool key = false;
    double seconds = -1;
};
FirstFrame firstVideoFrame(const QString& segment);

// The sections a segment carries on its SCTE-35 PID, whole.
QList<QByteArray> cueSections(const QString& segment, int pid = 0x1F4);

}
