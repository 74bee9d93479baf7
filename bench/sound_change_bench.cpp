// The sound at entry changes beside the picture. A queue of toned entries
// (3 s, 720x576, each a tone of its own pitch during frames 0-24 and 50-74,
// AAC in MP4 as a channel's files are) plays by the program's own path: the
// queue file, Start Play's output window on the real player control, pops
// and media ends, each next entry cued as on air, the sound into the output
// sink on a sound server of the benchmark's own, looped to a null "speakers"
// sink. The sink's monitor (what the recording, the streams and the
// operator's device carry) and the speakers' monitor are caught beside the
// pictures as they are composed, and at each change are measured: the gap
// in the sound from the old entry's last tone to the new one's (negative:
// both sound together), the new tone's onset against the new entry's first
// frame, and for the picture the gap from the end of the old entry's last
// frame's interval to the new one's first frame and how long that first
// frame stands beyond its interval; and the longest run of digital silence
// in the sink's monitor around each change. state.range(1) is the machine's load
// beside the run: that many busy threads for each core, started and stopped
// by the benchmark. With state.range(2) every second entry is a spot ad, so
// that the changes go from a movie to an ad and back; in
// BM_SoundAtEntryChangesWithPictureInPicture the picture-in-picture of a
// stand-in capture card is on too, hidden for each ad and shown again after it. The longest engine
// step the output's event-loop watchdog reports is counted, and
// PELLIOR_BENCH_TRACE=1 prints its reports.
#include "Channel.h"
#include "OutputAtRest.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "engine/QueueFile.h"
#include "live/LiveOutput.h"
#include "media/CadmerDevices.h"
#include "media/CadmerPlayer.h"
#include "media/OutputSound.h"
#include "platform/FileWriteQueue.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "support/HeardSound.h"
#include "support/LoggedLines.h"
#include "support/MediaClip.h"
#include "support/OnAirStamps.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"
#include "support/TonedAir.h"
#include "support/TonedClip.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {
constexpr QSize OutputSize(720, 576);

QString tonedEntryFolder()
{
    const QString folder = keptClipFolder() + "/toned-720x576";
    QDir().mkpath(folder);
    return folder;
}

PlaylistEntry entryOf(int id, bool spotAd)
{
    PlaylistEntry entry;
    entry.Time = "07/03/2026 10:00:00";
    entry.File = QFileInfo(makeTonedClip(tonedEntryFolder(), id, OutputSize, "mp4")).fileName();
    entry.Duration = TonedClipFrames / StampedClipRate;
    entry.CAT = spotAd ? 11 : 2;
    return entry;
}

// The longest engine step ("<step> took <n> ms") and the longest hold of the
// UI thread ("UI thread held <n> ms") the output's event-loop watchdog
// reported in `logged`, in ms; with `trace` every report is printed.
struct Longest {
    double step = 0, held = 0;
};

Longest longestReports(const QStringList& logged, bool trace)
{
    static const QRegularExpression took(QStringLiteral(" took (\\d+) ms$"));
    static const QRegularExpression held(QStringLiteral("UI thread held (\\d+) ms"));
    Longest worst;
    for (const QString& line : logged) {
        const QRegularExpressionMatch step = took.match(line);
        const QRegularExpressionMatch hold = held.match(line);
        if (step.hasMatch()) worst.step = std::max(worst.step, step.captured(1).toDouble());
        if (hold.hasMatch()) worst.held = std::max(worst.held, hold.captured(1).toDouble());
        if (trace && (step.hasMatch() || hold.hasMatch()))
            std::fprintf(stderr, "%s\n", qPrintable(line)); // the log's handler is the list's now
    }
    return worst;
}

// Busy threads beside the run, for as long as it lives.
class BusyMachine {
public:
    explicit BusyMachine(int perCore)
    {
        const int threads = perCore * int(std::thread::hardware_concurrency());
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) { }
            });
    }
    ~BusyMachine()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::vector<std::thread> m_threads;
};

struct Spread {
    double median = 0, worst = 0; // in ms; the worst by its size, with its sign
};

Spread spreadOf(std::vector<double> seconds)
{
    if (seconds.empty()) return {};
    std::sort(seconds.begin(), seconds.end());
    const double worst = *std::max_element(
        seconds.begin(), seconds.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    return { seconds[seconds.size() / 2] * 1000, worst * 1000 };
}

void setCounters(benchmark::State& state, const QString& name, const Spread& spread)
{
    state.counters[(name + "_median_ms").toStdString()] = spread.median;
    state.counters[(name + "_worst_ms").toStdString()] = spread.worst;
}

// The longest run of digital silence (|sample| < 1e-4 of full scale) in
// `air`'s sound within 60 ms of `change`, where the old entry's tone runs on
// into the new one's, in seconds.
double longestDigitalSilence(const RecordedAir& air, double change)
{
    constexpr int Rate = 48000;
    constexpr int SilentBelow = 4; // of 32768
    const qsizetype from = std::max<qsizetype>(0, qsizetype((change - 0.06 - air.soundStart) * Rate));
    const qsizetype till = std::min<qsizetype>(air.sound.size(), qsizetype((change + 0.06 - air.soundStart) * Rate));
    qsizetype run = 0, longest = 0;
    for (qsizetype i = from; i < till; ++i) {
        run = std::abs(int(air.sound[i])) < SilentBelow ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) / Rate;
}

// state.range(0) toned entries measured, the last change into one more.
void soundAtEntryChanges(benchmark::State& state, bool pictureInPicture)
{
    const int entries = int(state.range(0));
    const bool spotAds = state.range(2) != 0;
    const bool trace = qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE");
    QList<int> ids;
    for (int id = 1; id <= entries + 1; ++id)
        ids << id;
    QList<PlaylistEntry> queue;
    for (int id = 1; id <= entries + 2; ++id)
        queue << entryOf(id, spotAds && id % 2 == 0);

    for (auto _ : state) {
        PrivateSoundServer sound;
        if (!sound.ready()) {
            state.SkipWithError("no sound server");
            break;
        }
        Channel channel(OutputSize, tonedEntryFolder());
        PlaylistFile::write(QueueFile::currentPath(), queue);
        frmMovieData::load().show();
        FileWriteQueue::drain();
        const BusyMachine busy(int(state.range(1)));
        // The tones stay loud enough to be told once their loudness is measured.
        Settings.loudness.LoudnessNormalize = 0;
        std::unique_ptr<OutputWindow> output = OutputWindows::load();
        auto* player = dynamic_cast<CadmerPlayer*>(output->Cadmer1());
        if (!player) {
            state.SkipWithError("the output has no real player");
            break;
        }
        if (pictureInPicture) {
            CadmerDevices::setTable(0, { { "Studio", "av://lavfi:testsrc=size=640x480:rate=25" } });
            Settings.live.InCardNo = 0;
            Settings.playout.PicInPic = 1;
            // Between the rows the entries' stamps are read from.
            Settings.positions.WLIVELEFT = 400;
            Settings.positions.WLIVETOP = 180;
            Settings.positions.WLIVEWIDTH = 240;
            Settings.positions.WLIVEHEIGHT = 180;
            if (LiveOutput* live = LiveOutput::current()) live->StartPIP();
        }
        OnAirStamps onAir(*player);
        HeardSound sink(OutputSound::monitorName());
        HeardSound speakers("speakers.monitor");
        const FrameStamp last { entries + 1, TonedClipFrames - 1 };
        // What the changes hold, not the session's start.
        serveUntil([&] { return onAir.frames.contains({ 1, 0 }); }, 30000);
        const LoggedLines logged;
        // How often the box is on air when looked at, every tenth of a second.
        int looks = 0, boxOnAir = 0;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            ++looks;
            if (player->layerPlayer(11)) ++boxOnAir;
        });
        if (pictureInPicture) look.start(100);
        const bool done = serveUntil(
            [&] { return onAir.frames.contains(last); }, (entries + 2) * TonedClipFrames * 40 * 2 + 30000);
        look.stop();
        serveFor(300);
        const RecordedAir sinkAir = onAir.with(sink.stop());
        const TonedAir atSink = TonedAir::measure(sinkAir, ids);
        const TonedAir atSpeakers = TonedAir::measure(onAir.with(speakers.stop()), ids);
        if (!done) {
            state.SkipWithError("the queue did not play through");
            break;
        }
        const RecordedAir pictures = onAir.with({});
        std::vector<double> soundGaps, pictureGaps, onsets, heardOnsets, firstFrames;
        for (const TonedAir::Change& change : atSink.changes) {
            soundGaps.push_back(change.soundGap);
            pictureGaps.push_back(change.pictureGap);
            const int next = change.from + 1;
            firstFrames.push_back(pictures.shownAt({ next, 1 }) - pictures.shownAt({ next, 0 }) - 0.04);
            if (trace)
                std::fprintf(stderr, "change %d: sound gap %.1f ms, picture gap %.1f ms\n", change.from,
                    change.soundGap * 1000, change.pictureGap * 1000);
        }
        std::vector<double> silences;
        for (qsizetype i = 1; i < atSink.entries.size(); ++i)
            silences.push_back(longestDigitalSilence(sinkAir, atSink.entries[i].start));
        for (qsizetype i = 1; i < atSink.entries.size(); ++i) {
            onsets.push_back(atSink.entries[i].onset);
            heardOnsets.push_back(atSpeakers.entries[i].onset);
            if (trace)
                std::fprintf(stderr, "entry %d: onset %.1f ms, heard %.1f ms\n", atSink.entries[i].id,
                    atSink.entries[i].onset * 1000, atSpeakers.entries[i].onset * 1000);
        }
        state.counters["changes"] = double(atSink.changes.size());
        setCounters(state, "sound_gap", spreadOf(soundGaps));
        setCounters(state, "digital_silence", spreadOf(silences));
        setCounters(state, "sound_onset", spreadOf(onsets));
        setCounters(state, "heard_onset", spreadOf(heardOnsets));
        setCounters(state, "picture_gap", spreadOf(pictureGaps));
        setCounters(state, "first_frame_held", spreadOf(firstFrames));
        const Longest longest = longestReports(logged.all(), trace);
        state.counters["step_worst_ms"] = longest.step;
        state.counters["held_worst_ms"] = longest.held;
        state.counters["load_average"] = loadAverage();
        if (pictureInPicture) state.counters["box_on_air_share"] = double(boxOnAir) / std::max(1, looks);
    }
    CadmerDevices::clearTables();
}

void BM_SoundAtEntryChanges(benchmark::State& state) { soundAtEntryChanges(state, false); }
BENCHMARK(BM_SoundAtEntryChanges)
    ->Args({ 10, 0, 0 })
    ->Args({ 10, 2, 0 })
    ->Args({ 10, 0, 1 })
    ->Args({ 10, 2, 1 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_SoundAtEntryChangesWithPictureInPicture(benchmark::State& state) { soundAtEntryChanges(state, true); }
BENCHMARK(BM_SoundAtEntryChangesWithPictureInPicture)->Args({ 10, 0, 1 })->Iterations(1)->Unit(benchmark::kSecond);
}
