// News editors: the editor's preview of a long message, the line's gradient
// at full HD width, and the titles of a 1 MB feed.
#include "news/InfoLineBackground.h"
#include "news/RssHeadlines.h"
#include "render/RichText.h"

#include <QImage>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

void BM_EditorPreviewOf2000Characters(benchmark::State& state)
{
    QString words;
    // The sentence is 53 characters, so 38 rounds give 2014 and the cut to 2000 below sets the
    // exact length.
    while (words.size() < 2000)
        words += QStringLiteral("Council approves the new bridge as rain is expected. ");
    QTextDocument document;
    RichText::fromRtf(document,
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs48 ") + words.left(2000)
            + QStringLiteral("\\par}"));
    // Document and picture are made once outside the loop, so neither the RTF parsing nor the
    // allocation is timed.
    QImage picture(16383, 80, QImage::Format_RGB32);
    for (auto _ : state)
        InfoLineBackground::RTF_TO_PIC(document, picture, 0);
}
BENCHMARK(BM_EditorPreviewOf2000Characters)->Unit(benchmark::kMillisecond);

void BM_GradientAt1920x100(benchmark::State& state)
{
    // Each round draws over the same picture, which keeps its allocation out of the figure.
    QImage picture(1920, 100, QImage::Format_RGB32);
    for (auto _ : state)
        InfoLineBackground::DrawGradient(picture, 0x102030, 0xF0E0D0);
}
BENCHMARK(BM_GradientAt1920x100)->Unit(benchmark::kMillisecond);

void BM_TitlesOf1MBFeed(benchmark::State& state)
{
    QByteArray feed = "<?xml version='1.0'?><rss><channel><title>Feed</title>";
    // An item is 150 bytes and the closing tags 16, so stopping 200 short keeps the finished feed
    // just under 1 MiB.
    while (feed.size() < 1024 * 1024 - 200)
        feed += "<item><title><![CDATA[Headline about the weather]]></title><description>Some longer text of "
                "the story that follows the headline.</description></item>\n";
    feed += "</channel></rss>";
    // The titles are otherwise unused, so DoNotOptimize keeps the compiler from dropping the work.
    for (auto _ : state)
        benchmark::DoNotOptimize(RssHeadlines::titlesOf(feed, QStringLiteral("utf-8")));
}
BENCHMARK(BM_TitlesOf1MBFeed)->Unit(benchmark::kMillisecond);

}
