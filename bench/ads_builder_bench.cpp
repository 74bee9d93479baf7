// Ad builder: a long rich-text ad drawn into the builder's text band at full
// HD width, at the start and part way through its scroll.
#include "ads/AdTextBand.h"
#include "render/RichText.h"

#include <QImage>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// 2,000 characters in coloured runs, as an advert is written.
void fillAdvert(QTextDocument& document)
{
    QString rtf
        = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green255\\blue0;"
                         "\\red255\\green255\\blue255;\\red0\\green255\\blue255;}\\f0\\fs34 ");
    int characters = 0;
    for (int run = 0; characters < 2000; ++run) {
        const QString words = QStringLiteral("Grand opening sale at the city mall this weekend ");
        const QString part = words.left(std::min<int>(int(words.size()), 2000 - characters));
        rtf += QStringLiteral("\\cf%1%2 %3").arg(run % 3 + 1).arg(run % 2 ? "\\b" : "\\b0").arg(part);
        characters += int(part.size());
    }
    RichText::fromRtf(document, rtf + QStringLiteral("\\par}"));
}

void BM_BandPictureOf2000CharactersAt1920(benchmark::State& state)
{
    QTextDocument document;
    fillAdvert(document);
    const int left = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(AdTextBand::picture(document, left, 1920, 50, 1048592));
}
BENCHMARK(BM_BandPictureOf2000CharactersAt1920)->Arg(0)->Arg(-8000)->Unit(benchmark::kMillisecond);

}
