#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>

// One segment as its media playlist names it.
struct HlsSegmentEntry {
    qint64 sequence = 0;
    QString uri;
    double seconds = 0;
    QDateTime programDateTime; // its first picture's time of day
    QStringList tags; // the cue tags that stand before it (EXT-X-DATERANGE, EXT-X-CUE-OUT/IN)
};

// The texts of the HLS playlists (RFC 8216).
namespace HlsPlaylist {

// A live media playlist of `segments`, oldest first; every segment has its
// EXT-X-PROGRAM-DATE-TIME in RFC 3339 with the offset of its moment.
// `ended` closes it with EXT-X-ENDLIST.
QByteArray media(const std::deque<HlsSegmentEntry>& segments, int targetSeconds, bool ended);

struct Variant {
    QString uri;
    int bandwidth = 0;
    QSize resolution;
    QString codecs;
    int framesPerSecond = 0;
};

// The master playlist naming each rendition; with a `subtitlesUri`, the
// WebVTT rendition too, as the group every variant names.
QByteArray master(const QList<Variant>& variants, const QString& subtitlesUri = {});

}
