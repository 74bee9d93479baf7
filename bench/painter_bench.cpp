// The banner painter repaints the whole picture at every change: one full
// repaint of a single-ad banner (800 x 75) with a pattern over the gradient
// and all nine text layers filled.
#include "ads/frmPainter.h"
#include "core/AppGlobals.h"
#include "core/StartUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_PainterRepaintNineLayersAndPattern(benchmark::State& state)
{
    QTemporaryDir drives;
    qputenv("PELLIOR_DRIVES", drives.path().toUtf8());
    StartUp::resetShared();
    App.EditionDisplayName = "Pellior 3";
    App.DataFolder = "C:\\Pellior3";

    auto* painter = new frmPainter;
    painter->Form_Load();
    painter->Combo1->setCurrentIndex(2); // 800 x 75 (Single Ad)
    painter->Option3->setChecked(true);
    painter->Combo2->setCurrentIndex(41); // a pattern with open cells
    for (int i = 0; i < frmPainter::Layers; ++i) {
        const auto n = size_t(i);
        painter->CaptionText[n]->setText(QStringLiteral("Layer %1 Grand Opening Sale").arg(i + 1));
        painter->FontSz[n]->setText(QString::number(12 + i * 2));
        painter->FontBl[n]->setChecked(i % 2 == 0);
        painter->FontIt[n]->setChecked(i % 3 == 0);
        painter->XAxis[n]->setValue(i * 80);
        painter->YAxis[n]->setValue(i * 7);
    }
    for (auto _ : state) {
        painter->WriteAgain();
        benchmark::DoNotOptimize(painter->picture().constBits());
    }
    delete painter;
    qunsetenv("PELLIOR_DRIVES");
}

}

BENCHMARK(BM_PainterRepaintNineLayersAndPattern)->Unit(benchmark::kMillisecond);
