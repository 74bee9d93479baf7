// Memory over many entry changes: a shortened soak on the program's own path.
// A queue of 1 s clips, each under a name of its own, plays through on the
// real player in a shown output window, with what a channel keeps on air
// beside it: the scroll band (a text ad and a picture ad from an ad group), a
// news line of rich text, a channel logo and the clock box. The resident set
// is read at each entry's start; the figures are the resident set after a
// tenth of the entries and at the end, its growth in between (in percent and
// per entry), what the heap holds in use and free at the end, and the
// resident set once the heap has given back what it can.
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
#include "support/ServeUntil.h"
#include "support/StripAdLayout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// A 1 s clip at the output size, made once and kept between runs.
QString soakClip(QSize size)
{
    const QString file
        = keptClipFolder() + QStringLiteral("/soak-%1x%2-25-1s.mp4").arg(size.width()).arg(size.height());
    makeClip(file,
        { QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), 1, true,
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

// state.range(0) entries of 1 s at an output of state.range(1) x state.range(2);
// PELLIOR_SOAK_ENTRIES plays as many instead (3600: an hour on air).
void BM_MemoryOverEntryChanges(benchmark::State& state)
{
    const int soak = qEnvironmentVariableIntValue("PELLIOR_SOAK_ENTRIES");
    const int entries = soak > 0 ? soak : int(state.range(0));
    const QSize size(int(state.range(1)), int(state.range(2)));
    const QString clip = soakClip(size);
    QTemporaryDir clips;
    for (int id = 1; id <= entries + 1; ++id)
        QFile::link(clip, clips.filePath(QStringLiteral("entry-%1.mp4").arg(id)));
    state.SetLabel(MpvAudioOutput::driver().toStdString());

    for (auto _ : state) {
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
        QObject::connect(
            player, &Cadmer::MediaStarted, player, [&] { resident.push_back(residentMegabytes()); });
        const bool done = serveUntil([&] { return int(resident.size()) > entries; }, entries * 4000 + 60000);
        if (!done || resident.size() < 10) {
            state.SkipWithError("the queue did not play through");
            break;
        }
        const size_t tenth = resident.size() / 10;
        const double early = resident[tenth], late = resident.back();
        const HeapFigures heap = heapFigures();
        state.counters["entries"] = double(resident.size());
        state.counters["rss_mb_at_a_tenth"] = early;
        state.counters["rss_mb_at_the_end"] = late;
        state.counters["growth_percent"] = 100.0 * (late - early) / early;
        state.counters["growth_kb_per_entry"] = (late - early) * 1024.0 / double(resident.size() - 1 - tenth);
        state.counters["heap_in_use_mb"] = heap.usedMb;
        state.counters["heap_free_mb"] = heap.keptFreeMb;
        malloc_trim(0);
        state.counters["rss_mb_trimmed"] = residentMegabytes();
        if (qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE")) {
            const QString shown = keptClipFolder() + QStringLiteral("/soak-last-frame.png");
            player->composeNextFrame().save(shown);
            qInfo().noquote() << "the last frame with its overlays:" << shown;
        }
        if (qEnvironmentVariableIsSet("PELLIOR_BENCH_TRACE"))
            for (size_t i = 0; i < resident.size(); i += std::max<size_t>(1, resident.size() / 20))
                qInfo().noquote() << "entry" << i + 1 << "rss" << resident[i] << "MB";
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_MemoryOverEntryChanges)
    ->Args({ 300, 720, 576 })
    ->Args({ 300, 1920, 1080 })
    ->Iterations(1)->Unit(benchmark::kSecond);

}
