// Rich text with a picture in it: a full-HD photograph-like picture (about
// 6 MB of PNG, 12 MB of hex) written and read back, as the editors save a
// message and the output reads it.
#include "render/RichText.h"
#include "render/RichTextPicture.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Noise compresses badly, as a photograph does.
QImage photograph()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = qRgb(x / 8 + (seed >> 28), y / 5 + (seed >> 29), (x + y) / 12 + (seed >> 30));
        }
    }
    return image;
}

const QString& documentWithPhotograph()
{
    static const QString rtf = [] {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Before the picture "));
        cursor.insertImage(photograph());
        cursor.insertText(QStringLiteral(" and after it"));
        return RichText::toRtf(document);
    }();
    return rtf;
}

// A picture written for the first time: encoded as PNG.
void BM_WriteNewFullHdPicture(benchmark::State& state)
{
    QImage image = photograph();
    int n = 0;
    for (auto _ : state) {
        image.setPixel(0, 0, qRgb(n++ % 256, 0, 0)); // another picture each time
        benchmark::DoNotOptimize(RichText::pictGroup(image, QSizeF(image.size())));
    }
}
BENCHMARK(BM_WriteNewFullHdPicture)->Unit(benchmark::kMillisecond);

// The editors' text written again, the picture unchanged.
void BM_WriteFullHdPictureAgain(benchmark::State& state)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Before "));
    cursor.insertImage(photograph());
    RichText::toRtf(document); // written once already
    for (auto _ : state)
        benchmark::DoNotOptimize(RichText::toRtf(document));
}
BENCHMARK(BM_WriteFullHdPictureAgain)->Unit(benchmark::kMillisecond);

void BM_ReadFullHdPicture(benchmark::State& state)
{
    const QString& rtf = documentWithPhotograph();
    state.counters["hex MB"] = double(rtf.size()) / (1 << 20);
    QTextDocument document;
    for (auto _ : state)
        RichText::fromRtf(document, rtf);
}
BENCHMARK(BM_ReadFullHdPicture)->Unit(benchmark::kMillisecond);

}
