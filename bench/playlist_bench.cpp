// The operator window with a 10,000-entry playlist: loading the window until
// it shows its grid, reloading the grid, the grid after the queue dropped its
// top entry, recalculating the start times (which saves) and saving; and the
// longest gap in the composed output while the operator does all that during
// playout on the real player.
#include "core/AppGlobals.h"
#include "engine/EventLoopWatchdog.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <future>
#include <vector>

namespace {

constexpr int Entries = 10000;
const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// A data folder on drive C of a private drives root, with the playlist.
struct PlaylistWorld {
    QTemporaryDir root;
    QList<PlaylistEntry> entries;
    PlaylistWorld()
    {
        qputenv("PELLIOR_DRIVES", (root.path() + "/drives").toLocal8Bit());
        QDir(root.path()).mkpath("drives/C/Pellior3/playLogs");
        QDir(root.path()).mkpath("drives/C/Media/Movies");
        App = AppGlobals {};
        Settings = SettingsStore {};
        Session = SessionState {};
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        App.DataFolder = "C:\\Pellior3";
        App.MediaFilePattern = "*.MPG";
        for (int i = 1; i <= 10; ++i)
            Settings.run.CategoryFolders[i] = "C:\\Media\\Movies";
        Settings.run.AdFolder = "C:\\Media\\Movies";
        for (int i = 0; i < Entries; ++i) {
            PlaylistEntry e;
            e.Time = "01/01/2025 10:00:00";
            e.File = QString("Clip%1.mpg").arg(i % 500);
            e.Duration = qint16(30 + i % 600);
            e.CAT = qint16(1 + i % 11);
            e.COMT = quint8(i % 2);
            e.To = e.Duration + 1;
            e.GBARS = "00100204";
            entries << e;
        }
        PlaylistFile::write(Queue, entries);
    }
};

// The reference a figure is taken beside in the same run: every entry of the
// 10,000-entry list decoded from its bytes in memory (no file, so that no
// pending save of the step weighs on it), in turn with each step, so that a
// busier or slower machine weighs on both alike. The medians of both in ms
// of wall time (`step_ms`, `reference_ms`) and their ratio (`ratio`).
class BesideReference {
public:
    BesideReference(benchmark::State& state, const QList<PlaylistEntry>& entries)
        : m_state(state)
        , m_bytes(PlaylistFile::encode(entries))
    {
    }
    ~BesideReference()
    {
        if (m_steps.empty()) return;
        const double step = median(m_steps), reference = median(m_references);
        m_state.counters["step_ms"] = step;
        m_state.counters["reference_ms"] = reference;
        m_state.counters["ratio"] = step / reference;
    }
    // Runs the step timed, then the reference outside the benchmark's time.
    void step(const std::function<void()>& work)
    {
        m_steps.push_back(timedMs(work));
        m_state.PauseTiming();
        m_references.push_back(timedMs([this] { benchmark::DoNotOptimize(PlaylistFile::decode(m_bytes)); }));
        m_state.ResumeTiming();
    }

private:
    static double timedMs(const std::function<void()>& work)
    {
        QElapsedTimer clock;
        clock.start();
        work();
        return double(clock.nsecsElapsed()) / 1e6;
    }
    static double median(std::vector<double> times)
    {
        std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
        return times[times.size() / 2];
    }

    benchmark::State& m_state;
    const QByteArray m_bytes;
    std::vector<double> m_steps, m_references;
};

// Start times one second apart, so that every recalculation changes every row.
QString startTime(int turn) { return turn % 2 ? "060001" : "060000"; }

void BM_LoadWindowWithPlaylist(benchmark::State& state)
{
    PlaylistWorld world;
    for (auto _ : state) {
        frmMovieData& w = frmMovieData::load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
        state.PauseTiming();
        frmMovieData::unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadWindowWithPlaylist)->Unit(benchmark::kMillisecond);

void BM_ReloadGrid(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    {
        BesideReference reference(state, world.entries);
        for (auto _ : state)
            reference.step([&] { w.SHOWPLAYLIST(); });
    }
    frmMovieData::unload();
}
BENCHMARK(BM_ReloadGrid)->Unit(benchmark::kMillisecond);

// The queue dropped its top entry and asks the operator window to show the list.
void BM_GridAfterPop(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    for (auto _ : state) {
        state.PauseTiming();
        PlaylistFile::write(Queue, world.entries);
        w.SHOWPLAYLIST();
        PlaylistFile::dropLeading(Queue, 1);
        state.ResumeTiming();
        w.SHOWPLAYLIST();
    }
    frmMovieData::unload();
}
BENCHMARK(BM_GridAfterPop)->Unit(benchmark::kMillisecond);

void BM_RecalculateAndSave(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    int turn = 0;
    for (auto _ : state) {
        w.txtStartTime->setText(startTime(++turn));
        w.cmdRecalculate_Click();
    }
    frmMovieData::unload();
}
BENCHMARK(BM_RecalculateAndSave)->Unit(benchmark::kMillisecond);

void BM_SaveGrid(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    for (auto _ : state)
        w.JustSave();
    frmMovieData::unload();
}
BENCHMARK(BM_SaveGrid)->Unit(benchmark::kMillisecond);

// Delete 100 rows in the middle of the 10,000-entry grid: the removal, the
// give-back to the next filler, the recalculation of every start time and the save.
void BM_DeleteHundredRows(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    for (auto _ : state) {
        state.PauseTiming();
        PlaylistFile::write(Queue, world.entries);
        w.SHOWPLAYLIST();
        w.LabelFrom->setText("5000");
        w.LabelTo->setText("5099");
        state.ResumeTiming();
        w.DeleteRows();
    }
    frmMovieData::unload();
}
BENCHMARK(BM_DeleteHundredRows)->Unit(benchmark::kMillisecond);

// Paste Insert of 1,000 copied rows before row 100 of the 10,000-entry grid.
void BM_PasteInsertThousandRows(benchmark::State& state)
{
    PlaylistWorld world;
    frmMovieData& w = frmMovieData::load();
    w.LabelFrom->setText("1");
    w.LabelTo->setText("1000");
    w.CopySelection();
    {
        BesideReference reference(state, world.entries);
        for (auto _ : state) {
            state.PauseTiming();
            w.SHOWPLAYLIST();
            w.FlexG->setCurrentIndex(w.FlexGModel->index(99, 1));
            state.ResumeTiming();
            reference.step([&] { w.PasteInsert(); });
        }
    }
    frmMovieData::unload();
}
BENCHMARK(BM_PasteInsertThousandRows)->Unit(benchmark::kMillisecond);

// A 1920x1080 25 fps clip plays on the real player while the operator closes
// and opens the window with the list, reloads it, takes a pop, recalculates
// and saves.
// The figure is the longest time between two composed output frames (two
// frame intervals are 80 ms); each step's own longest gap is a counter, and
// so is the longest gap with nothing but playout going on. "held_*" is the
// longest a step held the UI thread in one go (its action, or one turn of
// the event loop after it, such as the first paint of the opened window);
// "gap_first_load_ms" and "held_first_load_ms" those of the window's first opening in the program, with
// its parts "held_first_load_call_ms" (the opening call; with the output on
// air the list is read behind it) and "held_first_load_turn1/2_ms" (the two
// longest turns of the event loop after it). PELLIOR_BENCH_TRACE=1
// prints what held the UI thread longer than the watchdog's budget.
void BM_OutputGapWhileOperatorWorks(benchmark::State& state)
{
    PlaylistWorld world;
    const QString clip = keptClipFolder() + "/clip-1920x1080-30.mp4";
    makeClip(clip, { "testsrc2=size=1920x1080:rate=25", 30 });
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    // The output is on air: the operator window opens as it does during a session.
    Session.SessionRunning = true;
    for (auto _ : state) {
        CadmerPlayer player;
        player.widget()->resize(1920, 1080);
        QWidget monitor; // the output is composed while a window shows it
        player.SetMonitorWindow(0, &monitor);
        player.Open(clip, 0, 0, 0);
        player.Play();
        player.waitForMainFrame(5000);

        QElapsedTimer clock;
        clock.start();
        // Each output frame's time is taken as it is composed, not when the
        // turn of the event loop that composed it ends.
        qint64 lastFrame = clock.elapsed();
        double gapSinceServed = 0;
        QObject::connect(&player, &CadmerPlayer::frameComposed, [&] {
            const qint64 now = clock.elapsed();
            gapSinceServed = std::max(gapSinceServed, double(now - lastFrame));
            lastFrame = now;
        });
        double longest = 0;
        // Serves the event loop for `ms`, noting the longest gap between two
        // composed output frames and the longest the UI thread was held by one turn of it.
        double held = 0;
        std::vector<double>* turns = nullptr; // when set, how long each turn held it
        auto serve = [&](int ms, double& stepLongest) {
            const qint64 until = clock.elapsed() + ms;
            while (clock.elapsed() < until) {
                QElapsedTimer turn;
                turn.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                held = std::max(held, turn.nsecsElapsed() / 1e6);
                if (turns) turns->push_back(turn.nsecsElapsed() / 1e6);
                QThread::usleep(200);
            }
            stepLongest = std::max(stepLongest, gapSinceServed);
            gapSinceServed = 0;
            longest = std::max(longest, stepLongest);
        };
        EventLoopWatchdog watchdog;
        watchdog.report = [](const QString& text) { fprintf(stderr, "%s\n", qPrintable(text)); };
        const bool trace = qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE");
        if (trace) watchdog.start();
        double idle = 0;
        serve(1000, idle);
        int turn = 0;
        // Each step is one operator action: what runs before it (a pop's
        // rewrite off this thread) is not part of the step the watchdog names.
        struct Step {
            const char* name;
            std::function<void()> before;
            std::function<void()> action;
        };
        const Step steps[] = {
            { "gap_close_ms", {}, [] { frmMovieData::unload(); } },
            { "gap_load_ms", {}, [] { frmMovieData::load(); } },
            { "gap_reload_ms", {}, [] { frmMovieData::load().SHOWPLAYLIST(); } },
            { "gap_pop_ms",
                [&] {
                    // The queue file is rewritten off this thread, as the queue's own writer does.
                    auto pop = std::async(std::launch::async, [] { PlaylistFile::dropLeading(Queue, 1); });
                    while (pop.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                        serve(5, idle);
                },
                [] { frmMovieData::load().SHOWPLAYLIST(); } },
            { "gap_recalculate_ms", {},
                [&] {
                    frmMovieData& w = frmMovieData::load();
                    w.txtStartTime->setText(startTime(++turn));
                    w.cmdRecalculate_Click();
                } },
            { "gap_save_ms", {}, [] { frmMovieData::load().JustSave(); } },
        };
        // A first round warms what a running program has warm (the window's
        // first showing, the allocator, the file cache); three more are measured.
        for (const Step& step : steps) {
            double warm = 0;
            if (step.before) step.before();
            held = 0;
            QElapsedTimer action;
            action.start();
            step.action();
            held = action.nsecsElapsed() / 1e6;
            const double call = held;
            std::vector<double> after;
            turns = &after;
            serve(300, warm);
            turns = nullptr;
            if (step.name == std::string("gap_load_ms")) {
                state.counters["held_first_load_ms"] = held;
                state.counters["gap_first_load_ms"] = warm;
                state.counters["gap_first_load_ms"] = warm;
                // Its parts: the call that opens it, and the two longest turns of
                // the event loop after it (its first paint, and what comes next:
                // the list going in and its rows' paint).
                std::sort(after.begin(), after.end(), std::greater<>());
                after.resize(2, 0);
                state.counters["held_first_load_call_ms"] = call;
                state.counters["held_first_load_turn1_ms"] = after[0];
                state.counters["held_first_load_turn2_ms"] = after[1];
            }
        }
        longest = 0;
        if (trace) watchdog.report("-- measured rounds --");
        for (const Step& step : steps) {
            double stepLongest = 0, stepHeld = 0;
            for (int repeat = 0; repeat < 3; ++repeat) {
                if (step.before) step.before();
                QElapsedTimer action;
                action.start();
                {
                    const EventLoopWatchdog::Step named(step.name);
                    step.action();
                }
                held = action.nsecsElapsed() / 1e6;
                serve(300, stepLongest);
                stepHeld = std::max(stepHeld, held);
            }
            state.counters[step.name] = stepLongest;
            // The longest the step held the UI thread in one go: its action, or a turn of the loop after it.
            state.counters["held_" + std::string(step.name).substr(4)] = stepHeld;
        }
        state.counters["gap_idle_ms"] = idle;
        state.counters["frames_skipped"] = double(player.skippedMainFrames());
        state.SetIterationTime(longest / 1000);
        frmMovieData::unload();
        player.SetMonitorWindow(0, nullptr);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_OutputGapWhileOperatorWorks)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}
