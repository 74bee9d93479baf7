#pragma once

#include "HlsLadder.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CaptionTrack;
class HlsMediaStream;
class OutputEncoder;
class OutputEncoders;

// The channel as HLS in a folder a web server serves: one encoder child of
// the output's frames and sound (the recording's feed) with one H.264 pass
// per rendition, each rendition's MPEG-TS cut into segments and playlists on
// a thread of its own (HlsMediaStream), and the master playlist naming them.
// The UI thread only hands the frames over, as to the recording. Ad breaks
// are marked in every rendition, in its TS and its playlist.
class HlsOutput {
public:
    struct Setup {
        QString folder;
        int segmentSeconds = 4;
        int listSize = 10;
        QString renditions = QStringLiteral("1080p:5000,540p:1500");
    };
    // Each file in place, named from the folder, on a stream's thread (the upload).
    using Published = std::function<void(const QString& name, const QByteArray& bytes)>;

    // `captions` (on the steady clock) go out as the WebVTT rendition.
    HlsOutput(Setup setup, std::shared_ptr<const CaptionTrack> captions, Published published = {});
    // Ends the HLS: its streams write their last segments on their own.
    ~HlsOutput();

    // Starts on the output's encoders; raises an error when the folder cannot
    // be made or no rendition is left, or the encoder cannot start.
    void start(OutputEncoders& encoders);
    // Ends it and waits up to `timeoutMs` for the playlists' ends (tests).
    bool finish(int timeoutMs);

    // An ad break starts now, planned for `plannedSeconds`; a break still open ends first.
    void breakStarted(double plannedSeconds);
    // The break open ends now (nothing without one).
    void breakEnded();
    bool inBreak() const { return m_openBreak != 0; }

    // Milliseconds of the stream now.
    qint64 streamMs() const;

    const QList<HlsRendition>& renditions() const { return m_renditions; }
    OutputEncoder* encoder() const { return m_encoder.get(); }

private:
    void stop();

    Setup m_setup;
    Published m_published;
    QList<HlsRendition> m_renditions;
    QPointer<OutputEncoders> m_encoders;
    std::unique_ptr<OutputEncoder> m_encoder;
    std::vector<std::unique_ptr<HlsMediaStream>> m_streams;
    qint64 m_startedMs = 0; // of the steady clock
    quint32 m_nextEvent = 1;
    quint32 m_openBreak = 0;
    QDateTime m_breakStart;
    std::shared_ptr<const CaptionTrack> m_captions;
};
