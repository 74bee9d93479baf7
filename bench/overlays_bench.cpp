// The scroll band: a long text ad drawn into its band picture, an ad's start,
// and the output while the band rolls.
#include "PlayThrough.h"
#include "ads/AdGroupFile.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "overlays/OverlaysRegistration.h"
#include "overlays/ScrollBand.h"
#include "overlays/StripAdTextPicture.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "render/RichText.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// 2,000 characters of rich text at 20 points, as the ad builder saves it.
QString longAdRtf()
{
    QString words;
    while (words.size() < 2000)
        words += QStringLiteral("Fresh bread and cakes daily at the corner bakery, open till late. ");
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
                          ";\\red255\\green255\\blue0;}\\f0\\cf1\\fs40 ")
        + words.left(2000) + QStringLiteral("\\par}");
}

// The end point the builder measures: the text's drawn width, negative.
double endPointOf(const QTextDocument& document)
{
    QTextDocument copy;
    copy.setHtml(document.toHtml());
    copy.setDocumentMargin(0);
    return -copy.idealWidth();
}

void BM_RenderLongTextAd1080(benchmark::State& state)
{
    QTextDocument document;
    RichText::fromRtf(document, longAdRtf());
    const double endPoint = endPointOf(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StripAdTextPicture::render(document, endPoint, 1920, 50, 1048592).constBits());
    state.counters["picture_width"] = StripAdTextPicture::width(endPoint, 1920);
}
BENCHMARK(BM_RenderLongTextAd1080)->Unit(benchmark::kMillisecond)->Repetitions(3);

// From the band asking for an ad to the ad's layer calls: the group and ad
// read from their files, the text drawn and handed to the player.
void BM_AdStart1080(benchmark::State& state)
{
    QTemporaryDir drives;
    qputenv("PELLIOR_DRIVES", drives.path().toLocal8Bit());
    StartUp::resetShared();
    Links::resetAll();
    App.DataFolder = "C:\\Pellior3";
    App.VideoFrameWidth = 1920;
    App.VideoFrameHeight = 1080;
    Settings.scroll.ShowCrawlers = 1;
    Settings.scroll.ScrollFileForSession = "Bench.sc";
    Settings.playout.DoNotLogPlintor = 1;
    for (const char* folder : { "ads", "images", "scripts", "playLogs" })
        QDir().mkpath(drives.path() + "/C/Pellior3/" + folder);
    QFile text(drives.path() + "/C/Pellior3/ads/Long.mt");
    text.open(QIODevice::WriteOnly);
    text.write(longAdRtf().toLatin1());
    text.close();
    QTextDocument document;
    RichText::fromRtf(document, longAdRtf());
    QString layout = QStringLiteral("075-0900-02-00000-01920-00100-") + QString(24, u' ')
        + QStringLiteral("0050000000102502500");
    StripAdFile::write("C:\\Pellior3\\ads\\Long.ad",
        AdRecord { 10, layout.leftJustified(120), endPointOf(document), 0, 1048592 }, {});
    AdGroupEntry entry;
    entry.AdFile = "Long.ad";
    entry.FromDate = "01-Jan-2000";
    entry.ToDate = "31-Dec-2999";
    AdGroupFile::write("C:\\Pellior3\\scripts\\Bench.sc", { entry });
    FillOverlayLayerTable(overlayLayerTable());
    registerOverlaysAtStartUp();
    registerAdsAtStartUp();
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    ScrollBand* band = ScrollBand::of(&window);
    for (auto _ : state) {
        int record = 2;
        band->GotoAdRecordInScriptFile(record);
        static_cast<CadmerDouble&>(window.Cadmer1()).takeCalls();
    }
    Links::resetAll();
    qunsetenv("PELLIOR_DRIVES");
}
BENCHMARK(BM_AdStart1080)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A 1920x1080 50 fps clip (made once and kept) played as fast as it decodes
// with the long text ad rolling on the scroll-text layer: every frame must
// reach the output.
void BM_PlayWhileTheBandRolls1080p50(benchmark::State& state)
{
    const QString file = clip1080p50();
    QTextDocument document;
    RichText::fromRtf(document, longAdRtf());
    const QImage band = StripAdTextPicture::render(document, endPointOf(document), 1920, 50, 1048592);
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.setRefreshRate(50);
        player.widget()->resize(1920, 1080);
        QWidget monitor;
        player.SetMonitorWindow(0, &monitor);
        player.SetPictureLayer(24, band, 0, 960, 1048592, 255, -4, 0);
        playThroughAndCount(state, player, file);
        player.SetMonitorWindow(0, nullptr);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_PlayWhileTheBandRolls1080p50)->Iterations(1)->Unit(benchmark::kSecond);

}
