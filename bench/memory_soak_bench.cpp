// Memory over many entry changes: a shortened soak on the program's own path.
// A queue of 1 s clips, each under a name of its own, plays through on the
// real player in a shown output window, with what a channel keeps on air
// beside it: the scroll band (a text ad and a picture ad from an ad group), a
// news line of rich text, a channel logo and the clock box. The resident set
// is read at each entry's start; the figures are the resident set after a
// tenth of the entries and at the end, its growth in between (in percent and
// per entry), what the heap holds in use and free at the end, and the
// resident set once the heap has given back what it can. With state.range(3)
// the output's sound goes to a sound server of the benchmark's own (the
// output sink, its loopback, each player's output on the server; 2: through
// shared memory, as a desktop's server hands it), and the
// resident set is told apart: the heaps' and mappings' own pages, the shared
// memory the sound server's connections hold, and the threads running.
#include "Channel.h"
#include "OutputAtRest.h"
#include "ads/AdGroupFile.h"
#include "ads/AdLayoutString.h"
#include "ads/AdRecord.h"
#include "ads/StripAdFile.h"
#include "common/TempDrives.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "engine/QueueFile.h"
#include "media/CadmerPlayer.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"
#include "platform/FileWriteQueue.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"
#include "support/StripAdLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// A short clip at the output size, made once and kept between runs: the
// soak counts entry changes, so each entry lasts a few frames.
QString soakClip(QSize size)
{
    const QString file
        = keptClipFolder() + QStringLiteral("/soak-%1x%2-25-0.4s.mp4").arg(size.width()).arg(size.height());
    makeClip(file,
        { QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), 0.4, true,
            QStringLiteral("veryfast") });
    return file;
}

QByteArray rtf(const char* text)
{
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
                      "\\cf1\\f0\\fs40 ")
        + text + "\\par}";
}

// The band's ad group: a text ad and a picture ad, as the ad builder saves them.
void layScrollBand(const QString& data)
{
    const QString layout = stripAdLayout([](AdLayoutString::Controls& c) {
        c.lblScrollLevel = "480";
        c.Label5 = "20";
        c.lblAlphaG = c.lblAlphaT = "200";
    });
    for (const char* folder : { "ads", "images", "scripts" })
        QDir().mkpath(data + "/" + folder);
    QImage shop(160, 60, QImage::Format_RGB32);
    shop.fill(Qt::darkGreen);
    shop.save(data + "/images/shop.jpg", "JPG");
    StripAdFile::write("C:\\Pellior3\\ads\\Text.ad", AdRecord { 20, layout, -300, 0, 1048592 }, {});
    TempDrives::writeFile(data + "/ads/Text.mt", rtf("Fresh bread daily at the corner bakery"));
    StripAdFile::write("C:\\Pellior3\\ads\\Picture.ad", AdRecord { 20, layout, 1, 0, 1048592 },
        { { 0, "shop.jpg", 0, 2 } });
    TempDrives::writeFile(data + "/ads/Picture.mt", rtf("None"));
    AdGroupEntry text;
    text.AdFile = "Text.ad";
    text.FromDate = "01-Jan-2000";
    text.ToDate = "31-Dec-2099";
    AdGroupEntry picture = text;
    picture.AdFile = "Picture.ad";
    AdGroupFile::write("C:\\Pellior3\\scripts\\Soak.sc", { text, picture });
    Settings.scroll.ShowCrawlers = 1;
    Settings.scroll.ScrollFileForSession = "Soak.sc";
    Settings.scroll.SCROLLTOP = 480;
}

void layNewsLogoAndClock(const QString& data)
{
    NewsSettings& n = Settings.news;
    n.InfoLine1show = 1;
    n.InfoLine1Top = 40;
    n.InfoLine1Height = 40;
    n.InfoLine1Speed = 4;
    n.InfoLine1Trans = 255;
    TempDrives::writeFile(
        data + "/Info1/A.RTF", rtf("Council approves the bridge; work starts in the spring"));
    TempDrives::writeFile(data + "/Info1/A.txt", "-700\r\n");
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.save(data + "/logo.bmp", "BMP");
    LogoSettings& l = Settings.logos;
    l.ShowLogo1 = 1;
    l.LogoName1 = "logo.bmp";
    l.LogoLeft1 = 580;
    l.LogoTop1 = 20;
    l.LogoTrans1 = 200;
    Settings.playout.ShowTimeBox = 1;
}

// The resident set from entry `settled` on against its value there.
struct Spread {
    double settled, end, median, lowest, highest;
    // The farthest it went from `settled`, in percent of it.
    double worstPercent() const { return 100.0 * std::max(highest - settled, settled - lowest) / settled; }
};

Spread spreadFrom(std::vector<double> resident, size_t settled)
{
    Spread spread { resident[settled], resident.back(), 0, 0, 0 };
    std::vector<double> after(resident.begin() + qsizetype(settled), resident.end());
    std::sort(after.begin(), after.end());
    spread.median = after[after.size() / 2];
    spread.lowest = after.front();
    spread.highest = after.back();
    return spread;
}

// The resident set's parts in MB and the threads, as the system tells them.
struct Resident {
    double anonymous = 0, shared = 0;
    int threads = 0;
};

Resident residentParts()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Resident parts;
    if (!status.open(QIODevice::ReadOnly)) return parts;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2) continue;
        if (words[0] == "RssAnon:") parts.anonymous = words[1].toDouble() / 1024;
        else if (words[0] == "RssShmem:") parts.shared = words[1].toDouble() / 1024;
        else if (words[0] == "Threads:") parts.threads = words[1].toInt();
    }
    return parts;
}

// No entry started for this long: the queue has played through.
constexpr qint64 QueueOverAfterMs = 20000;

// Entries played before the resident set counts as settled.
constexpr int SettlingEntries = 200;

// state.range(0) entries of 0.4 s at an output of state.range(1) x state.range(2),
// with a sound server when state.range(3) (2: with shared memory); PELLIOR_SOAK_ENTRIES
// plays as many instead.
void BM_MemoryOverEntryChanges(benchmark::State& state)
{
    const int soak = qEnvironmentVariableIntValue("PELLIOR_SOAK_ENTRIES");
    const int entries = soak > 0 ? soak : int(state.range(0));
    const bool trace = qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE");
    const QSize size(int(state.range(1)), int(state.range(2)));
    const QString clip = soakClip(size);
    // Each entry's name links to a copy inside the category folder: playout
    // refuses a link that leads out of it.
    QTemporaryDir clips;
    const QString copy = clips.filePath(QStringLiteral("soak.mp4"));
    QFile::copy(clip, copy);
    for (int id = 1; id <= entries + 1; ++id)
        QFile::link(copy, clips.filePath(QStringLiteral("entry-%1.mp4").arg(id)));
    state.SetLabel(MpvAudioOutput::driver().toStdString());

    for (auto _ : state) {
        std::unique_ptr<PrivateSoundServer> sound;
        if (state.range(3) != 0) {
            sound = std::make_unique<PrivateSoundServer>(state.range(3) == 2);
            if (!sound->ready()) {
                state.SkipWithError("no sound server");
                break;
            }
        }
        Channel channel(size, clips.path());
        const QString data = channel.drives.drive('C') + "/Pellior3";
        layScrollBand(data);
        layNewsLogoAndClock(data);
        QList<PlaylistEntry> queue;
        for (int id = 1; id <= entries + 1; ++id) {
            PlaylistEntry entry;
            entry.Time = "07/03/2026 10:00:00";
            entry.File = QStringLiteral("entry-%1.mp4").arg(id);
            entry.Duration = 1;
            entry.CAT = 2;
            queue << entry;
        }
        PlaylistFile::write(QueueFile::currentPath(), queue);
        frmMovieData::load().show();
        FileWriteQueue::drain();
        std::unique_ptr<OutputWindow> output = OutputWindows::load();
        auto* player = dynamic_cast<CadmerPlayer*>(output->Cadmer1());
        if (!player) {
            state.SkipWithError("the output has no real player");
            break;
        }
        std::vector<double> resident;
        const size_t traceEvery = std::max(1, entries / 40);
        QElapsedTimer sinceStart;
        sinceStart.start();
        QObject::connect(player, &Cadmer::MediaStarted, player, [&] {
            sinceStart.restart();
            resident.push_back(residentMegabytes());
            if (trace && (resident.size() - 1) % traceEvery == 0) {
                const HeapFigures heap = heapFigures();
                const Resident parts = residentParts();
                qInfo().noquote() << "entry" << resident.size() << "rss" << resident.back()
                                  << "MB, heap in use" << heap.usedMb << "MB, free" << heap.keptFreeMb
                                  << "MB, anonymous" << parts.anonymous << "MB, shared" << parts.shared
                                  << "MB," << parts.threads << "threads";
            }
        });
        // Over when every entry started, or when none has for a while: an
        // entry that did not start (its first one before this count began)
        // leaves the queue played through short of the count.
        const bool done = serveUntil(
            [&] { return int(resident.size()) > entries || sinceStart.hasExpired(QueueOverAfterMs); },
            entries * 4000 + 60000);
        if (!done || int(resident.size()) <= SettlingEntries + 10) {
            state.SkipWithError("the queue did not play through");
            break;
        }
        const Spread spread = spreadFrom(resident, SettlingEntries);
        const HeapFigures heap = heapFigures();
        state.counters["entries"] = double(resident.size());
        state.counters["rss_mb_after_200"] = spread.settled;
        state.counters["rss_mb_at_the_end"] = spread.end;
        state.counters["rss_mb_median"] = spread.median;
        state.counters["rss_mb_lowest"] = spread.lowest;
        state.counters["rss_mb_highest"] = spread.highest;
        state.counters["growth_percent"] = 100.0 * (spread.end - spread.settled) / spread.settled;
        state.counters["farthest_percent"] = spread.worstPercent();
        state.counters["heap_in_use_mb"] = heap.usedMb;
        state.counters["heap_free_mb"] = heap.keptFreeMb;
        const Resident parts = residentParts();
        state.counters["rss_anonymous_mb"] = parts.anonymous;
        state.counters["rss_shared_mb"] = parts.shared;
        state.counters["threads"] = parts.threads;
        malloc_trim(0);
        state.counters["rss_mb_trimmed"] = residentMegabytes();
        if (trace) {
            const QString shown = keptClipFolder() + QStringLiteral("/soak-last-frame.png");
            player->composeNextFrame().save(shown);
            qInfo().noquote() << "the last frame with its overlays:" << shown;
        }
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_MemoryOverEntryChanges)
    ->Args({ 2000, 720, 576, 0 })
    ->Args({ 2000, 1920, 1080, 0 })
    ->Args({ 2000, 720, 576, 1 })
    ->Args({ 2000, 1920, 1080, 1 })
    ->Args({ 2000, 720, 576, 2 })
    ->Args({ 2000, 1920, 1080, 2 })
    ->Iterations(1)->Unit(benchmark::kSecond);

}
