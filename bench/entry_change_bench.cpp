// Entry changes as a viewer sees them. A queue of stamped clips plays by the
// program's own path: the queue file written as the operator saves it, the
// output window shown on the real player control, PlayTopVideo, the pop and
// the end of media, the next entry cued as on air, the operator window open
// on the whole queue, and sound on the program's own audio output (the null
// output where the machine has no sound device). Every frame the output
// window paints is read back by content (clip id and frame number, a few
// pixels of the painted window, or of the frame put into it past its store),
// and each change is measured: frames of either entry lost, frames held
// longer than their interval (repeated), and the gap between the old entry's
// last frame and the new one's first; over the whole run, how far the end of
// the last entry falls behind the sum of the entries' lengths.
// PELLIOR_BENCH_TRACE=1 prints every change that lost or repeated a frame,
// and runs the event-loop watchdog.
#include "Channel.h"
#include "core/DataFiles.h"
#include "core/PlaylistFile.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/PlayLog.h"
#include "engine/QueueFile.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"
#include "support/StallingDrive.h"
#include "support/StampedClip.h"

#include <QBackingStore>
#include <QDateTime>
#include <QPointer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr int FrameMs = 1000 / StampedClipRate;
constexpr int EntryFrames = 3 * StampedClipRate;
constexpr int QueueLength = 10000;
constexpr int PaddingId = 1000; // the entries after the measured ones

// The clip of entry `id` at the output size, made once and kept between runs.
QString stampedEntryClip(int id, QSize size)
{
    const QString folder = keptClipFolder() + QStringLiteral("/stamped-%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/entry-%1.mp4").arg(id);
    makeStampedClip(file, id, EntryFrames, size);
    return file;
}

PlaylistEntry entryOf(int id, bool spotAd = false)
{
    PlaylistEntry entry;
    entry.Time = "07/03/2026 10:00:00";
    entry.File = QStringLiteral("entry-%1.mp4").arg(id);
    entry.Duration = EntryFrames / StampedClipRate;
    entry.CAT = spotAd ? 11 : 2;
    return entry;
}

// Each new frame the output window paints, read from the window's pixels
// as soon as the paint is done: the paint is carried out here, then read.
class PaintedStamps : public QObject {
public:
    struct Shown {
        FrameStamp stamp;
        qint64 at; // ms
    };

    explicit PaintedStamps(CadmerPlayer* player)
        : m_view(player->widget())
        , m_player(player)
    {
        shown.reserve(1 << 16);
        clock.start();
        m_view->installEventFilter(this);
        // A frame put into the window past its store (through the X server)
        // is read from the frame itself.
        connect(player, &CadmerPlayer::frameComposed, this, [this, player] {
            const MpvPlayer* main = player->shownMainPlayer();
            if (player->paintedFrames() == m_painted || !main) return;
            m_painted = player->paintedFrames();
            note(readStamp(main->frame(), QRect(QPoint(), main->frame().size())));
        });
    }
    ~PaintedStamps() override
    {
        if (m_view) m_view->removeEventFilter(this);
    }
    std::vector<Shown> shown;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::Paint) return false;
        m_view->removeEventFilter(this);
        QCoreApplication::sendEvent(m_view, event);
        m_view->installEventFilter(this);
        if (m_player) m_painted = m_player->paintedFrames();
        read();
        return true;
    }

private:
    void read()
    {
        QBackingStore* store = m_view->backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) return;
        const QRect area(m_view->mapTo(m_view->window(), QPoint(0, 0)), m_view->size());
        note(readStamp(*static_cast<const QImage*>(device), area));
    }
    void note(FrameStamp stamp)
    {
        if (stamp.clip == 0 || (!shown.empty() && shown.back().stamp == stamp)) return;
        shown.push_back({ stamp, clock.elapsed() });
    }

    QPointer<QWidget> m_view;
    QPointer<CadmerPlayer> m_player;
    quint64 m_painted = 0; // the window's paintings and frames put, seen so far
};

struct ChangeFigures {
    int lostWorst = 0, lostTotal = 0, repeatedWorst = 0;
    std::vector<double> gaps;
};

// Frames held for `ms`, beyond the one: repeated.
int repeatedIn(qint64 ms) { return std::max(0, int(std::lround(double(ms) / FrameMs)) - 1); }

// The figures of entries 1..entries and of each change after one of them.
ChangeFigures measureChanges(const std::vector<PaintedStamps::Shown>& shown, int entries, bool trace)
{
    ChangeFigures figures;
    std::vector<std::vector<bool>> seen(entries + 1, std::vector<bool>(EntryFrames, false));
    for (const auto& s : shown)
        if (s.stamp.clip >= 1 && s.stamp.clip <= entries && s.stamp.frame < EntryFrames)
            seen[s.stamp.clip][s.stamp.frame] = true;
    std::vector<int> lost(entries + 2, 0);
    for (int id = 1; id <= entries; ++id) {
        lost[id] = int(std::count(seen[id].begin(), seen[id].end(), false));
        figures.lostTotal += lost[id];
        figures.lostWorst = std::max(figures.lostWorst, lost[id]);
    }
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        const int from = shown[i - 1].stamp.clip, to = shown[i].stamp.clip;
        if (from == to || from < 1 || from > entries) continue;
        const qint64 gap = shown[i].at - shown[i - 1].at;
        const int repeated = repeatedIn(gap) + repeatedIn(shown[i + 1].at - shown[i].at);
        figures.gaps.push_back(double(gap));
        figures.repeatedWorst = std::max(figures.repeatedWorst, repeated);
        if (trace && (repeated > 0 || lost[from] > 0 || (to <= entries && lost[to] > 0))) {
            QString frames;
            for (size_t k = i >= 4 ? i - 4 : 0; k < std::min(shown.size(), i + 4); ++k)
                frames += QStringLiteral(" %1.%2@%3").arg(shown[k].stamp.clip).arg(shown[k].stamp.frame).arg(shown[k].at);
            qInfo().noquote() << "change" << from << "->" << to << "lost" << lost[from] << "/"
                              << (to <= entries ? lost[to] : 0) << "repeated" << repeated << ":" << frames;
        }
    }
    return figures;
}

// state.range(0) entries of 3 s, then padding up to 10,000 entries, at an
// output of state.range(1) x state.range(2): the operator window open on the
// queue, then the output window loaded as Start Play loads it. With
// state.range(3) every second measured entry is a spot ad.
void BM_EntryChangesOnAir(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const QSize size(int(state.range(1)), int(state.range(2)));
    const bool trace = qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE");
    const bool spotAds = state.range(3) != 0;
    for (int id = 1; id <= entries; ++id)
        stampedEntryClip(id, size);
    const QString clips = QFileInfo(stampedEntryClip(PaddingId, size)).path();
    state.SetLabel(MpvAudioOutput::driver().toStdString());

    for (auto _ : state) {
        Channel channel(size, clips);
        QList<PlaylistEntry> queue;
        for (int id = 1; id <= entries; ++id)
            queue << entryOf(id, spotAds && id % 2 == 0);
        while (queue.size() < QueueLength)
            queue << entryOf(PaddingId);
        PlaylistFile::write(QueueFile::currentPath(), queue);
        frmMovieData::load().show();
        FileWriteQueue::drain();
        EventLoopWatchdog watchdog;
        if (trace) watchdog.start();
        std::unique_ptr<OutputWindow> output = OutputWindows::load();
        auto* player = dynamic_cast<CadmerPlayer*>(output->Cadmer1());
        if (!player) {
            state.SkipWithError("the output has no real player");
            break;
        }
        PaintedStamps painted(player);
        // The length of each entry as the player opens it (its sound may outlast its picture).
        double lengths = 0;
        int started = 0;
        QObject::connect(player, &Cadmer::MediaStarted, &painted, [&] {
            if (++started <= entries) lengths += player->Duration();
        });
        const bool done = serveUntil(
            [&] { return !painted.shown.empty() && painted.shown.back().stamp == FrameStamp { PaddingId, 1 }; },
            entries * EntryFrames * FrameMs * 2 + 60000);
        watchdog.stop();
        if (!done) {
            state.SkipWithError("the queue did not play through");
            break;
        }
        // From the first entry's first frame to the padding's first frame.
        const auto at = [&](FrameStamp stamp) {
            const auto found = std::find_if(painted.shown.begin(), painted.shown.end(),
                [&](const PaintedStamps::Shown& s) { return s.stamp == stamp; });
            return found == painted.shown.end() ? painted.shown.front().at : found->at;
        };
        const qint64 begin = at({ 1, 0 }), end = at({ PaddingId, 0 });
        ChangeFigures figures = measureChanges(painted.shown, entries, trace);
        std::sort(figures.gaps.begin(), figures.gaps.end());
        state.counters["entries"] = entries;
        state.counters["lost_worst"] = figures.lostWorst;
        state.counters["lost_total"] = figures.lostTotal;
        state.counters["repeated_max"] = figures.repeatedWorst;
        state.counters["gap_median_ms"] = figures.gaps.empty() ? 0 : figures.gaps[figures.gaps.size() / 2];
        state.counters["gap_worst_ms"] = figures.gaps.empty() ? 0 : figures.gaps.back();
        state.counters["drift_ms"] = double(end - begin) - lengths * 1000;
        state.counters["sound_tail_ms"] = (lengths - double(entries) * EntryFrames / StampedClipRate) * 1000;
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_EntryChangesOnAir)
    ->Args({ 20, 720, 576, 0 })
    ->Args({ 20, 1920, 1080, 0 })
    ->Args({ 200, 720, 576, 0 })
    ->Args({ 200, 1920, 1080, 0 })
    ->Args({ 200, 720, 576, 1 })
    ->Args({ 200, 1920, 1080, 1 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The file work of an entry change as the engine does it (the queue's top
// two records looked at, the pop, the play-log line, the resume point
// deleted and written again) with a queue of 10,000 entries on a data drive
// whose every call is state.range(0) ms late: the time the UI thread spends
// on it, each change.
void BM_EntryChangeOnADelayedDrive(benchmark::State& state)
{
    TempDrives drives;
    StallingDrive drive(drives.drive('C'));
    if (!drive.mounted()) {
        state.SkipWithError(drive.why().toStdString().c_str());
        return;
    }
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    const QString dataFolder = "C:\\Pellior3";
    const QString queue = DataFiles::currentPlaylist(dataFolder);
    QList<PlaylistEntry> entries;
    while (entries.size() < QueueLength)
        entries << entryOf(PaddingId);
    PlaylistFile::write(queue, entries);
    const auto change = [&](double point) {
        PlaylistEntry top, next;
        QueueFile::readIntact(queue, 1, top);
        QueueFile::readIntact(queue, 2, next);
        QueueFile::popTop(queue);
        PlayLog::appendMediaLine(dataFolder, QDateTime::currentDateTime(), false, top.File, top.Time);
        StatusFiles::deletePoint(dataFolder);
        StatusFiles::writePoint(dataFolder, point);
    };
    // The first change on a drive that answers, as the session's start finds the files.
    change(0);
    FileWriteQueue::drain();
    drive.delayEveryCall(int(state.range(0)));
    std::vector<double> took;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        change(double(took.size() + 1));
        took.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    drive.delayEveryCall(0);
    FileWriteQueue::drain();
    std::sort(took.begin(), took.end());
    state.counters["delay_ms"] = double(state.range(0));
    state.counters["change_median_ms"] = took[took.size() / 2];
    state.counters["change_worst_ms"] = took.back();
}
BENCHMARK(BM_EntryChangeOnADelayedDrive)->Arg(0)->Arg(200)->Arg(2000)->Iterations(20)->Unit(benchmark::kMillisecond);
}
