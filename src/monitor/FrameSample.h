#pragma once

#include <QtGlobal>
#include <vector>

class QImage;

// The luma (0-255) of a sparse grid of points of a frame: what the watch on
// the output looks at, a few hundred pixels of a frame instead of every one.
struct FrameSample {
    static constexpr int Columns = 48;
    static constexpr int Rows = 27;

    std::vector<quint8> points; // row by row; empty for a null frame
    double averageLuma = 0;

    static FrameSample of(const QImage& frame);
    // The share (0-1) of points whose luma differs between the two by more
    // than coding noise; 1 for samples that cannot be compared.
    static double changedShare(const FrameSample& a, const FrameSample& b);
};
