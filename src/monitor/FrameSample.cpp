#include "FrameSample.h"

#include <QImage>
#include <cstdlib>

namespace {
// Decoded frames of one still picture differ by a level or two where the
// coder rounds; a picture that moves changes by more.
constexpr int NoiseLevels = 3;
}

FrameSample FrameSample::of(const QImage& frame)
{
    FrameSample sample;
    if (frame.isNull()) return sample;
    sample.points.reserve(Columns * Rows);
    qint64 total = 0;
    for (int row = 0; row < Rows; ++row) {
        const int y = (2 * row + 1) * frame.height() / (2 * Rows);
        for (int column = 0; column < Columns; ++column) {
            const int x = (2 * column + 1) * frame.width() / (2 * Columns);
            const QRgb rgb = frame.pixel(x, y);
            const int luma = (299 * qRed(rgb) + 587 * qGreen(rgb) + 114 * qBlue(rgb) + 500) / 1000;
            sample.points.push_back(quint8(luma));
            total += luma;
        }
    }
    sample.averageLuma = double(total) / double(sample.points.size());
    return sample;
}

double FrameSample::changedShare(const FrameSample& a, const FrameSample& b)
{
    if (a.points.empty() || a.points.size() != b.points.size()) return 1;
    size_t changed = 0;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (std::abs(int(a.points[i]) - int(b.points[i])) > NoiseLevels) ++changed;
    return double(changed) / double(a.points.size());
}
