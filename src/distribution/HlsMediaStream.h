#pragma once

#include "HlsCue.h"
#include "HlsPlaylist.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <QtGlobal>

// One rendition of the HLS on a thread of its own: reads its MPEG-TS from
// the encoder's pipe, cuts it into segments (TsSegmenter), writes each
// segment and then the media playlist of the last `listSize` into the folder,
// each whole, and deletes a segment once it has been out of the playlist as
// long as a player may still ask for it (RFC 8216: its own length and the
// playlist's). The SCTE-35 cues go into the TS and the playlist. Ends at the
// stream's end with EXT-X-ENDLIST.
class HlsMediaStream {
public:
    struct Setup {
        QString folder;
        QString name; // "1080p": 1080p.m3u8, 1080p_<sequence>.ts
        int segmentSeconds = 4;
        int listSize = 10;
        int framesPerSecond = 25;
        qint64 firstSequence = 0;
        QDateTime startedAt; // the time of day of the stream's first picture
        quint64 session = 0; // see newSession()
    };
    // A file in place, named from the folder: for the upload, on the stream's thread.
    using Published = std::function<void(const QString& name, const QByteArray& bytes)>;
    // A segment in its playlist, as it went out, from `startMs` of the stream
    // whose time 0 has `firstPts`; nullptr at the stream's end. For the
    // captions, which follow the segments, on the stream's thread.
    using SegmentDone
        = std::function<void(const HlsSegmentEntry* segment, qint64 startMs, qint64 firstPts, int targetSeconds)>;

    HlsMediaStream(Setup setup, Published published = {}, SegmentDone segmentDone = {});
    // The thread goes on to the stream's end on its own.
    ~HlsMediaStream();

    // Reads the stream from `fd` (taken over) from now on.
    void start(int fd);
    // Marks an ad break's start or end in the stream at its time.
    void cue(const HlsCue& cue);
    // Waits up to `timeoutMs` for the stream's end to be written.
    bool finish(int timeoutMs);
    // A new session of the HLS: the streams of the ones before write no more
    // playlists. Returns its number, for the Setup.
    static quint64 newSession();
    // The first sequence number a new session may take: past every one taken before in this program.
    static qint64 nextFreeSequence(qint64 atLeast);

    QString playlistName() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
