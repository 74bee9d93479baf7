#pragma once

#include <QRect>

// The rectangles the main video walks through when it squeezes into the
// frame beside a vertical banner, and when it grows back: 50 steps walked
// from 1 by `step` (one pass at each), every rectangle rounded half to even.
class SqueezeSequence {
public:
    static constexpr int Steps = 50;
    struct StepSizes {
        double x = 0, y = 0, width = 0, height = 0;
    };

    // From the full `frameWidth` x `frameHeight` to `target`, walked by
    // `step` (0.5 in the HD and news-pro editions, 0.0004 in the others).
    static SqueezeSequence squeeze(double frameWidth, double frameHeight, const QRect& target, double step);
    // From `from` (the last squeezed rectangle) back by `sizes`, by 0.5.
    static SqueezeSequence unsqueeze(const QRect& from, const StepSizes& sizes);

    int passes() const { return m_passes; }
    // The rectangle of pass `pass`, from 0.
    QRect at(int pass) const;
    const StepSizes& sizes() const { return m_sizes; }

private:
    QRect m_origin; // the rectangle at i = 0
    StepSizes m_sizes;
    double m_step = 0.5;
    int m_passes = 0;
    int m_sign = 1; // +1 squeezes, -1 grows back
};
