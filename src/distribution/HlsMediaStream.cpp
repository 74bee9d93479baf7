/*
 * Reads one rendition's MPEG-TS from a descriptor and turns it into segment files and a playlist
 * with ad cues. A detached thread runs State::run: it reads, puts waiting cues into the stream and
 * feeds the segmenter, whose callback writes the segment, then the playlist, then reports it. Once
 * started, the owner shares only the cue list and the done flag with that thread, both under the
 * mutex. Two counters common to all streams keep an older session's late stream off the playlist
 * and let numbering continue.
 */
#include "HlsMediaStream.h"

#include "DistributionLog.h"
#include "Scte35Section.h"
#include "TsSegmenter.h"
#include "WholeFile.h"
#include "platform/Rfc3339.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A stream whose session is no longer this one still writes its segments, but no playlist and no
// reports.
std::atomic<quint64> currentSession { 0 };
// Starts at -1 so that the first free number can be 0.
std::atomic<qint64> highestSequence { -1 };

// A break's start and end carry the same ID, and the end repeats the start date, so that a player
// can join the two. The end's duration is measured between the two times, not taken from the plan.
QString dateRange(const HlsCue& cue, const QByteArray& section)
{
    const QString id = QStringLiteral("ID=\"break-%1\"").arg(cue.eventId);
    if (cue.kind == HlsCue::Kind::Out)
        return QStringLiteral("#EXT-X-DATERANGE:%1,START-DATE=\"%2\",PLANNED-DURATION=%3,SCTE35-OUT=%4")
            .arg(id, rfc3339WithMs(cue.at), QString::number(cue.plannedSeconds, 'f', 3),
                QString::fromLatin1(Scte35Section::hex(section)));
    const double seconds = double(cue.breakStart.msecsTo(cue.at)) / 1000;
    return QStringLiteral("#EXT-X-DATERANGE:%1,START-DATE=\"%2\",END-DATE=\"%3\",DURATION=%4,SCTE35-IN=%5")
        .arg(id, rfc3339WithMs(cue.breakStart), rfc3339WithMs(cue.at), QString::number(seconds, 'f', 3),
            QString::fromLatin1(Scte35Section::hex(section)));
}

}

// Held by both the stream object and its thread, so it lasts until the later of the two lets go.
struct HlsMediaStream::State {
    Setup setup;
    Published published;
    SegmentDone segmentDone;
    int fd = -1;

    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::vector<HlsCue> cues; // handed over, not yet in the stream

    // The stream's thread's own.
    std::unique_ptr<TsSegmenter> segmenter;
    struct Placed {
        std::int64_t pts;
        QStringList tags;
    };
    std::deque<Placed> placed; // cues in the TS, waiting for their segment
    std::deque<HlsSegmentEntry> window;
    std::deque<QString> leaving; // out of the playlist, still kept
    QStringList leftovers; // an earlier session's files, gone with the first playlist
    qint64 nextSequence = 0;
    int targetSeconds = 4;
    bool wroteOnce = false;
    bool failing = false;

    ~State()
    {
        if (fd >= 0) ::close(fd);
    }

    QString path(const QString& name) const { return setup.folder + u'/' + name; }

    // Bytes are published only once the local file is written. Of a run of failures only the first
    // is logged; a success arms the warning again.
    void write(const QString& name, const QByteArray& bytes)
    {
        QString why;
        if (!writeWholeFile(path(name), bytes, &why)) {
            if (!failing) qCWarning(logDistribution).noquote() << "HLS: cannot write" << path(name) << why;
            failing = true;
            return;
        }
        failing = false;
        if (published) published(name, bytes);
    }

    void takeCues()
    {
        std::vector<HlsCue> handed;
        {
            std::lock_guard lock(mutex);
            // Cue times count from the first timestamp, which is negative until the segmenter has
            // seen one; until then the cues wait.
            if (cues.empty() || segmenter->firstPts() < 0) return;
            // Swapping empties the shared list at once, so cue() is not held up while the sections
            // are built.
            handed.swap(cues);
        }
        for (const HlsCue& cue : handed) {
            const std::int64_t pts = segmenter->firstPts() + cue.streamMs * Scte35Section::Clock / 1000;
            const QByteArray section = cue.kind == HlsCue::Kind::Out
                ? Scte35Section::breakStart(
                      cue.eventId, pts, std::llround(cue.plannedSeconds * Scte35Section::Clock))
                : Scte35Section::breakEnd(cue.eventId, pts);
            segmenter->sendSection(section);
            QStringList tags { dateRange(cue, section) };
            tags << (cue.kind == HlsCue::Kind::Out
                    ? QStringLiteral("#EXT-X-CUE-OUT:") + QString::number(cue.plannedSeconds, 'f', 3)
                    : QStringLiteral("#EXT-X-CUE-IN"));
            // segmentCut looks only at the front, so cues have to be handed over in order of time.
            placed.push_back({ pts, tags });
        }
    }

    void segmentCut(TsSegmenter::Segment&& segment)
    {
        HlsSegmentEntry entry;
        entry.sequence = nextSequence++;
        // Raises the common maximum unless another stream has already gone higher; a failed
        // exchange reloads `seen` and the test runs again.
        for (qint64 seen = highestSequence; seen < entry.sequence && !highestSequence.compare_exchange_weak(seen, entry.sequence);) {
        }
        entry.uri = setup.name + u'_' + QString::number(entry.sequence) + QStringLiteral(".ts");
        entry.seconds = double(segment.endPts - segment.startPts) / Scte35Section::Clock;
        // Taken from the timestamps rather than by adding up durations, so rounding does not pile
        // up.
        const qint64 startMs = (segment.startPts - segmenter->firstPts()) * 1000 / Scte35Section::Clock;
        entry.programDateTime = setup.startedAt.addMSecs(startMs);
        // A cue exactly at the segment's end belongs to the next segment; one that came too late
        // for its own goes into this one.
        while (!placed.empty() && placed.front().pts < segment.endPts) {
            entry.tags << placed.front().tags;
            placed.pop_front();
        }
        // The file has to be there before the playlist names it.
        write(entry.uri, segment.bytes);
        // A segment longer than the target (no key frame where one was due) raises it for good.
        targetSeconds = std::max(targetSeconds, int(std::lround(entry.seconds)));
        window.push_back(entry);
        while (int(window.size()) > setup.listSize) {
            leaving.push_back(window.front().uri);
            window.pop_front();
        }
        writePlaylist(false);
        // The entry is a local, so its pointer holds only during the call.
        if (segmentDone && setup.session == currentSession)
            segmentDone(&entry, startMs, segmenter->firstPts(), targetSeconds);
    }

    void writePlaylist(bool ended)
    {
        if (setup.session != currentSession) return;
        write(setup.name + QStringLiteral(".m3u8"), HlsPlaylist::media(window, targetSeconds, ended));
        // The earlier session's segments go only now, because until this write the playlist in the
        // folder could still name them.
        if (!wroteOnce) {
            wroteOnce = true;
            for (const QString& old : leftovers) QFile::remove(path(old));
        }
        // Kept while a player that read an older playlist may still ask for it.
        while (int(leaving.size()) > setup.listSize + 1) {
            // With a listSize of 6, seven files stay after leaving the window; an eighth pushes
            // out the oldest.
            QFile::remove(path(leaving.front()));
            leaving.pop_front();
        }
    }

    void run()
    {
        segmenter = std::make_unique<TsSegmenter>(
            setup.segmentSeconds, setup.framesPerSecond, [this](TsSegmenter::Segment&& s) { segmentCut(std::move(s)); });
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            // The end of the stream and a read error both end the loop, and the playlist is closed
            // the same way.
            if (n <= 0) break;
            takeCues();
            segmenter->take(buffer.data(), size_t(n));
        }
        // Cues handed over since the last read must go in before the segmenter finishes, and the
        // playlist can be ended only after that.
        takeCues();
        segmenter->finish();
        writePlaylist(true);
        // A null entry tells the receiver that the stream has ended.
        if (segmentDone && setup.session == currentSession) segmentDone(nullptr, 0, 0, targetSeconds);
        ::close(fd);
        // Keeps ~State from closing the number again, which may belong to another file by then.
        fd = -1;
        std::lock_guard lock(mutex);
        // Set last, so a finish() that returns true means the writing is over and the descriptor
        // closed.
        done = true;
        doneChanged.notify_all();
    }
};

HlsMediaStream::HlsMediaStream(Setup setup, Published published, SegmentDone segmentDone)
    : m_state(std::make_shared<State>())
{
    m_state->setup = std::move(setup);
    m_state->published = std::move(published);
    m_state->segmentDone = std::move(segmentDone);
    m_state->nextSequence = m_state->setup.firstSequence;
    // Keeps the target duration at 1 s or more, even for a setting of 0.
    m_state->targetSeconds = std::max(1, m_state->setup.segmentSeconds);
    const QString prefix = m_state->setup.name + u'_';
    // Listed before the thread starts, so this stream's own segments are not among them.
    for (const QString& file : QDir(m_state->setup.folder).entryList({ prefix + QStringLiteral("*.ts") }, QDir::Files))
        m_state->leftovers << file;
}

// Does not stop the thread, which goes on with its share of the state until the descriptor ends.
HlsMediaStream::~HlsMediaStream() = default;

// Takes over the descriptor: the thread closes it. To be called once, as a second thread would
// share the same state.
void HlsMediaStream::start(int fd)
{
    m_state->fd = fd;
    std::thread([state = m_state] {
        pthread_setname_np(pthread_self(), "hls-segments");
        state->run();
    }).detach();
}

void HlsMediaStream::cue(const HlsCue& cue)
{
    std::lock_guard lock(m_state->mutex);
    m_state->cues.push_back(cue);
}

// Only waits; whatever feeds the descriptor must end it. False means the time ran out and the
// thread is still at work.
bool HlsMediaStream::finish(int timeoutMs)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->doneChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_state->done; });
}

// From this call on, streams of earlier sessions stop writing playlists.
quint64 HlsMediaStream::newSession() { return ++currentSession; }

// After a highest number of 41, atLeast 0 gives 42 and atLeast 100 gives 100.
qint64 HlsMediaStream::nextFreeSequence(qint64 atLeast) { return std::max(atLeast, highestSequence + 1); }

QString HlsMediaStream::playlistName() const { return m_state->setup.name + QStringLiteral(".m3u8"); }
