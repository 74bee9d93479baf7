#include "FrameSample.h"

#include <QImage>
#include <cstdlib>

namespace {
// Decoded frames of one still picture differ by a level or two where the
// coder rounds; a picture that moves changes by more, and at more than one
// point of a block.
constexpr int NoiseLevels = 3;
constexpr int ChangedPointsOfABlock = 2;

int lumaOf(int red, int green, int blue) { return (299 * red + 587 * green + 114 * blue + 500) / 1000; }

// Where red, green and blue lie in a pixel's four bytes, for the formats
// read straight from their rows; none for the others.
bool byteOrder(QImage::Format format, int& r, int& g, int& b)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) r = 2, g = 1, b = 0;
        else r = 1, g = 2, b = 3;
        return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        r = 0, g = 1, b = 2;
        return true;
    default:
        return false;
    }
}

}

FrameSample FrameSample::of(const QImage& frame)
{
    FrameSample sample;
    if (frame.isNull()) return sample;
    sample.columns = (frame.width() + Step - 1) / Step;
    sample.rows = (frame.height() + Step - 1) / Step;
    sample.points.resize(size_t(sample.columns) * size_t(sample.rows));
    int r = 0, g = 0, b = 0;
    const bool direct = byteOrder(frame.format(), r, g, b);
    quint8* point = sample.points.data();
    qint64 total = 0;
    for (int y = 0; y < frame.height(); y += Step) {
        const uchar* row = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); x += Step) {
            int luma;
            if (direct) {
                const uchar* pixel = row + 4 * x;
                luma = lumaOf(pixel[r], pixel[g], pixel[b]);
            } else {
                const QRgb rgb = frame.pixel(x, y);
                luma = lumaOf(qRed(rgb), qGreen(rgb), qBlue(rgb));
            }
            *point++ = quint8(luma);
            total += luma;
        }
    }
    sample.averageLuma = double(total) / double(sample.points.size());
    return sample;
}

int FrameSample::changedBlocks(const FrameSample& a, const FrameSample& b)
{
    if (a.points.empty() || a.columns != b.columns || a.rows != b.rows) return -1;
    const int blockColumns = (a.columns + BlockPoints - 1) / BlockPoints;
    std::vector<quint8> changedPoints(size_t(blockColumns), 0);
    int changed = 0;
    for (int y = 0; y < a.rows; ++y) {
        const quint8* pa = a.points.data() + size_t(y) * size_t(a.columns);
        const quint8* pb = b.points.data() + size_t(y) * size_t(a.columns);
        for (int x = 0; x < a.columns; ++x)
            if (std::abs(int(pa[x]) - int(pb[x])) > NoiseLevels) {
                quint8& count = changedPoints[size_t(x / BlockPoints)];
                if (count < 255 && ++count == ChangedPointsOfABlock) ++changed;
            }
        // A band of blocks ends: the next starts its counts afresh.
        if ((y + 1) % BlockPoints == 0) std::fill(changedPoints.begin(), changedPoints.end(), 0);
    }
    return changed;
}
