// A Flash text template of 100 lines handed to a Flash box, as the scroll
// band does for every Flash graphic of a strip ad it plays.
#include "ads/AdTemplates.h"
#include "ads/TemplateRecord.h"
#include "core/AppGlobals.h"
#include "render/FlashMovie.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ApplyTemplateText100Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("drives/C/Pellior3/images/templates");
    qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
    App.DataFolder = "C:\\Pellior3";
    FlashTextTemplate tpl = FlashTextTemplate::empty();
    for (int n = 0; n < FlashTextTemplate::LineCount; ++n)
        tpl.Lines[n] = QStringLiteral("Line %1 of the offer, open all week").arg(n + 1);
    TemplateRecord::write("C:\\Pellior3\\images\\templates\\sale.tpl", tpl);
    FlashMovie movie;
    for (auto _ : state) {
        AdTemplates::ApplyTemplateText(QStringLiteral("sale.swf"), movie);
        benchmark::DoNotOptimize(movie.GetVariable(QStringLiteral("txtline100")));
    }
}
BENCHMARK(BM_ApplyTemplateText100Lines)->Unit(benchmark::kMicrosecond);

}
