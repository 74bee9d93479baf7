// News lines: a pair of long messages drawn into a line's picture, a refresh
// of four full lines, and the output while four lines move.
#include "PlayThrough.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "news/NewsLines.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "render/RichText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// A message of `characters` characters of rich text at 24 points, as the news editor saves it.
QString messageRtf(int characters, int seed)
{
    QString words;
    while (words.size() < characters)
        words += QStringLiteral("Story %1: council approves the new bridge as rain is expected tonight. ")
                     .arg(seed);
    return QStringLiteral(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
               "\\f0\\cf1\\fs48 ")
        + words.left(characters) + QStringLiteral("\\par}");
}

// The end point the news editor measures: the message's drawn width, negative.
int endPointOf(const QString& rtf)
{
    QTextDocument document;
    RichText::fromRtf(document, rtf);
    document.setDocumentMargin(0);
    return -int(std::ceil(document.idealWidth()));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A data folder whose lines 1..`lines` hold `count` messages of `characters` characters each.
struct NewsData {
    QTemporaryDir drives;

    NewsData(int lines, int count, int characters)
    {
        qputenv("PELLIOR_DRIVES", drives.path().toLocal8Bit());
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        App.VideoFrameWidth = 1920;
        App.VideoFrameHeight = 1080;
        FillOverlayLayerTable(overlayLayerTable());
        for (int n = 1; n <= lines; ++n) {
            const QString folder = drives.path() + QStringLiteral("/C/Pellior3/Info%1/").arg(n);
            QDir().mkpath(folder);
            for (int k = 0; k < count; ++k) {
                const QString rtf = messageRtf(characters, k);
                const QString name = QStringLiteral("MSG%1").arg(k, 4, 10, QChar(u'0'));
                writeFile(folder + name + ".RTF", rtf.toLatin1());
                writeFile(folder + name + ".txt", QByteArray::number(endPointOf(rtf)) + "\r\n");
            }
        }
        NewsSettings& s = Settings.news;
        s.InfoLine1show = s.InfoLine2show = s.InfoLine3show = s.InfoLine4show = 1;
        s.InfoLine1Height = s.InfoLine2Height = s.InfoLine3Height = s.InfoLine4Height = 60;
        s.InfoLine1Top = 780;
        s.InfoLine2Top = 850;
        s.InfoLine3Top = 920;
        s.InfoLine4Top = 990;
        s.InfoLine1Speed = s.InfoLine2Speed = s.InfoLine3Speed = s.InfoLine4Speed = 4;
        s.InfoLine1Trans = s.InfoLine2Trans = s.InfoLine3Trans = s.InfoLine4Trans = 255;
    }
    ~NewsData()
    {
        Links::resetAll();
        qunsetenv("PELLIOR_DRIVES");
    }
};

// A pass end's work: two 1,000-character messages loaded and drawn into the line's picture.
void BM_RenderNewsPair1080(benchmark::State& state)
{
    NewsData data(1, 2, 1000);
    Settings.news.InfoLine2show = Settings.news.InfoLine3show = Settings.news.InfoLine4show = 0;
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    NewsLines* lines = NewsLines::of(&window);
    lines->RefreshInfoLines();
    for (auto _ : state) {
        lines->RenderInfoLineFile(1, 0);
        static_cast<CadmerDouble&>(window.Cadmer1()).takeCalls();
    }
    state.counters["picture_width"] = lines->picInfoLine[0].width();
}
BENCHMARK(BM_RenderNewsPair1080)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Four lines of 100 messages each: lists, end points and first pairs.
void BM_RefreshFourLinesOf100(benchmark::State& state)
{
    NewsData data(4, 100, 200);
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    NewsLines* lines = NewsLines::of(&window);
    for (auto _ : state) {
        lines->RefreshInfoLines();
        static_cast<CadmerDouble&>(window.Cadmer1()).takeCalls();
    }
}
BENCHMARK(BM_RefreshFourLinesOf100)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A 1920x1080 50 fps clip (made once and kept) played as fast as it decodes
// while the four lines' pairs move over their bands: every frame must reach
// the output.
void BM_PlayWithFourNewsLines1080p50(benchmark::State& state)
{
    const QString file = clip1080p50();
    NewsData data(4, 2, 1000);
    frmPlay window(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
    NewsLines* lines = NewsLines::of(&window);
    lines->RefreshInfoLines();
    QImage band(1920, 60, QImage::Format_RGB32);
    band.fill(QColor(0, 0, 120));
    MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
    for (auto _ : state) {
        CadmerPlayer player;
        player.setRefreshRate(50);
        player.widget()->resize(1920, 1080);
        QWidget monitor;
        player.SetMonitorWindow(0, &monitor);
        for (int n = 0; n < 4; ++n) {
            const int top = 780 + 70 * n;
            player.SetPictureLayer(15 + n, band, 0, top, 0x100010, 200, 0, 0);
            player.SetPictureLayer(19 + n, lines->picInfoLine[size_t(n)], 0, top, 0, 255, -4, 0);
        }
        playThroughAndCount(state, player, file);
        player.SetMonitorWindow(0, nullptr);
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_PlayWithFourNewsLines1080p50)->Iterations(1)->Unit(benchmark::kSecond);

}
