#pragma once

#include "HlsPlaylist.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class CaptionTrack;

// The captions as the HLS's WebVTT subtitle rendition: one WebVTT segment
// beside each video segment, over the same span, its X-TIMESTAMP-MAP tying
// the stream's time 0 to its first picture's PTS, and the playlist of the
// same window (subs.m3u8). Written on the thread of the rendition whose
// segments it follows, each file whole.
class WebVttRendition {
public:
    using Published = std::function<void(const QString& name, const QByteArray& bytes)>;

    WebVttRendition(QString folder, int listSize, std::shared_ptr<const CaptionTrack> captions, Published published);

    static QString playlistName() { return QStringLiteral("subs.m3u8"); }
    // A video segment went out: `startMs` of the stream, whose time 0 is at
    // `firstPts` and `zeroMs` of the steady clock the captions keep.
    void segmentDone(const HlsSegmentEntry& video, qint64 startMs, qint64 firstPts, qint64 zeroMs, int targetSeconds);
    // The stream ended.
    void ended(int targetSeconds);

    // The WebVTT text of the captions within [startMs, endMs) of the stream.
    static QByteArray segmentText(
        const CaptionTrack& captions, qint64 startMs, qint64 endMs, qint64 firstPts, qint64 zeroMs);

private:
    void write(const QString& name, const QByteArray& bytes);

    QString m_folder;
    int m_listSize;
    std::shared_ptr<const CaptionTrack> m_captions;
    Published m_published;
    std::deque<HlsSegmentEntry> m_window;
    std::deque<QString> m_leaving;
    QStringList m_leftovers; // an earlier session's, gone with the first playlist
};
