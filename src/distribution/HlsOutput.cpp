/*
 * Runs one encoder child whose renditions each leave through their own pipe, with an
 * HlsMediaStream reading the other end of it. start() opens the pipes, launches the child, closes
 * its own copies of the write ends, then starts the streams and writes the master playlist. A set
 * m_encoder means the output is running: the break methods and stop() do nothing without it.
 * Stream times are differences on the steady clock from m_startedMs, while the wall clock serves
 * only the dates that go out.
 */
#include "HlsOutput.h"

#include "CaptionTrack.h"
#include "DistributionLog.h"
#include "HlsMediaStream.h"
#include "HlsPlaylist.h"
#include "WebVttRendition.h"
#include "WholeFile.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoderPipe.h"
#include "media/OutputEncoders.h"
#include "media/OutputTarget.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <chrono>
#include <unistd.h>

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}

// A null track is replaced by an empty one, so the WebVTT rendition gets a track to read either
// way.
HlsOutput::HlsOutput(Setup setup, std::shared_ptr<const CaptionTrack> captions, Published published)
    : m_setup(std::move(setup))
    , m_published(std::move(published))
    , m_captions(captions ? std::move(captions) : std::make_shared<const CaptionTrack>())
{
    // Besides keeping the playlist sensible, the lower bound of 1 protects the division by
    // segmentSeconds in start().
    m_setup.segmentSeconds = std::clamp(m_setup.segmentSeconds, 1, 60);
    m_setup.listSize = std::clamp(m_setup.listSize, 2, 1000);
}

HlsOutput::~HlsOutput() { stop(); }

void HlsOutput::start(OutputEncoders& encoders)
{
    // A second start() first ends the running session; its streams finish on their own threads
    // while the new ones begin.
    stop();
    if (!QDir().mkpath(m_setup.folder))
        raiseError(Err::PathNotFound, QStringLiteral("No HLS folder can be made at ") + m_setup.folder);
    const QSize frameSize = encoders.frameSize();
    const int rate = encoders.rate();
    QStringList refused;
    m_renditions = HlsLadder::parse(m_setup.renditions, frameSize, &refused);
    if (!refused.isEmpty())
        qCWarning(logDistribution).noquote() << "HLS: renditions left out:" << refused.join(QStringLiteral(", "));
    if (m_renditions.isEmpty())
        raiseError(Err::InvalidCall, QStringLiteral("No HLS rendition to make of ") + m_setup.renditions);

    std::vector<OutputEncoderPipe::Ends> pipes;
    const auto closeAll = [&pipes](bool writeEnds) {
        for (const OutputEncoderPipe::Ends& ends : pipes) {
            if (writeEnds) ::close(ends.write);
            else ::close(ends.read);
        }
    };
    // Kept in the order of m_renditions, as the pipe at index i is read later as rendition i.
    std::vector<int> writeEnds;
    for (int i = 0; i < m_renditions.size(); ++i) {
        pipes.push_back(OutputEncoderPipe::open());
        writeEnds.push_back(pipes.back().write);
    }
    auto encoder = std::make_unique<OutputEncoder>(
        OutputTargets::ownOutputs(HlsLadder::encoderArguments(m_renditions, rate, m_setup.segmentSeconds), writeEnds),
        frameSize, rate);
    try {
        encoder->start();
    } catch (...) {
        // No stream has taken over a read end yet, so both ends of each pipe are still this
        // method's to close.
        closeAll(true);
        closeAll(false);
        throw;
    }
    // The stream's time 0 is the encoder's, before its child was under way.
    m_startedMs = encoder->startedMs();
    // Carries the steady start time over to the wall clock: if the encoder started 120 ms ago, the
    // difference is -120 and startedAt lies 120 ms before now.
    const QDateTime startedAt = QDateTime::currentDateTime().addMSecs(m_startedMs - steadyMs());
    // The child holds the write ends now: a stream ends when it does.
    closeAll(true);

    const quint64 session = HlsMediaStream::newSession();
    // Counting from the epoch keeps numbers rising across restarts of the program: second
    // 1,700,000,000 with 4 s segments gives 425,000,000. Every rendition gets the same first
    // number.
    const qint64 firstSequence
        = HlsMediaStream::nextFreeSequence(startedAt.toSecsSinceEpoch() / m_setup.segmentSeconds);
    QList<HlsPlaylist::Variant> variants;
    for (int i = 0; i < m_renditions.size(); ++i) {
        const HlsRendition& r = m_renditions[i];
        HlsMediaStream::Setup setup { m_setup.folder, r.name, m_setup.segmentSeconds, m_setup.listSize, rate,
            firstSequence, startedAt, session };
        // The captions follow the first rendition's segments.
        HlsMediaStream::SegmentDone captions;
        // The callback captures the shared subtitles and a copy of the start time, not this,
        // because a stream's thread can run on after this object has let go of it.
        if (i == 0) {
            auto subtitles = std::make_shared<WebVttRendition>(m_setup.folder, m_setup.listSize, m_captions, m_published);
            const qint64 zeroMs = m_startedMs;
            captions = [subtitles, zeroMs](const HlsSegmentEntry* segment, qint64 startMs, qint64 firstPts, int target) {
                if (segment) subtitles->segmentDone(*segment, startMs, firstPts, zeroMs, target);
                else subtitles->ended(target);
            };
        }
        auto stream = std::make_unique<HlsMediaStream>(setup, m_published, captions);
        // From here the stream owns the read end, so it is not closed here again.
        stream->start(pipes[size_t(i)].read);
        variants.append({ stream->playlistName(), HlsLadder::bandwidth(r), r.size, HlsLadder::codecs(r.size, rate), rate });
        m_streams.push_back(std::move(stream));
    }
    const QByteArray master = HlsPlaylist::master(variants, WebVttRendition::playlistName());
    QString why;
    if (!writeWholeFile(m_setup.folder + QStringLiteral("/master.m3u8"), master, &why))
        qCWarning(logDistribution).noquote() << "HLS: cannot write the master playlist:" << why;
    else if (m_published)
        m_published(QStringLiteral("master.m3u8"), master);
    // Stored only now, so that an error raised above leaves the object stopped.
    m_encoder = std::move(encoder);
    m_encoders = &encoders;
    encoders.attach(m_encoder.get());
    qCInfo(logDistribution).noquote() << "HLS to" << m_setup.folder << "in" << m_renditions.size() << "renditions";
}

qint64 HlsOutput::streamMs() const { return steadyMs() - m_startedMs; }

void HlsOutput::breakStarted(double plannedSeconds)
{
    if (!m_encoder) return;
    // The open break's In goes out before the new Out, so breaks do not nest in the streams.
    breakEnded();
    HlsCue cue;
    cue.kind = HlsCue::Kind::Out;
    // Ids count from 1, which leaves 0 in m_openBreak to mean no break. The count is not reset by
    // start().
    cue.eventId = m_nextEvent++;
    cue.streamMs = streamMs();
    cue.at = QDateTime::currentDateTime();
    cue.plannedSeconds = std::max(0.0, plannedSeconds);
    for (auto& stream : m_streams) stream->cue(cue);
    m_openBreak = cue.eventId;
    m_breakStart = cue.at;
}

void HlsOutput::breakEnded()
{
    if (!m_encoder || !m_openBreak) return;
    HlsCue cue;
    cue.kind = HlsCue::Kind::In;
    // The In carries the id and start time of its Out, which pairs the two.
    cue.eventId = m_openBreak;
    cue.streamMs = streamMs();
    cue.at = QDateTime::currentDateTime();
    cue.breakStart = m_breakStart;
    for (auto& stream : m_streams) stream->cue(cue);
    m_openBreak = 0;
}

void HlsOutput::stop()
{
    if (!m_encoder) return;
    // Must come while m_encoder is set, or breakEnded() would return without marking the end.
    breakEnded();
    // Detached before it is destroyed, since the encoders were handed a bare pointer. The QPointer
    // is null if they have gone first.
    if (m_encoders) m_encoders->detach(m_encoder.get());
    // Its input closes once written; the child ends its streams, and they their playlists.
    m_encoder.reset();
    m_encoders = nullptr;
    m_streams.clear();
}

bool HlsOutput::finish(int timeoutMs)
{
    if (m_encoder) {
        breakEnded();
        if (m_encoders) m_encoders->detach(m_encoder.get());
        // The timeout applies to each wait separately: with 5000 ms and two renditions, the
        // streams alone may take 10 s after the encoder.
        m_encoder->finish(timeoutMs);
        m_encoder.reset();
        m_encoders = nullptr;
    }
    bool all = true;
    // finish() stands left of the && so that every stream is waited for, even after one has
    // failed.
    for (auto& stream : m_streams) all = stream->finish(timeoutMs) && all;
    m_streams.clear();
    return all;
}
