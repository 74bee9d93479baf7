#pragma once

#include <QtGlobal>
#include <vector>

class QImage;

// The luma (0-255) of every Step-th pixel of every Step-th row of a frame:
// what the watch on the output looks at. Two samples are compared block by
// block (BlockPixels square), so that a small part that moves (a clock's
// digits in a corner, a crawl, a small box) counts as a change however
// still the rest is.
struct FrameSample {
    static constexpr int Step = 4;
    static constexpr int BlockPixels = 16;
    static constexpr int BlockPoints = BlockPixels / Step;

    std::vector<quint8> points; // row by row; empty for a null frame
    int columns = 0; // points a row
    int rows = 0;
    double averageLuma = 0;

    static FrameSample of(const QImage& frame);
    // How many blocks changed beyond coding noise between the two; -1 for
    // samples that cannot be compared.
    static int changedBlocks(const FrameSample& a, const FrameSample& b);
};
