#include "SqueezeSequence.h"

#include "platform/VbValue.h"

#include <cmath>

namespace {

// Passes of a loop from 1 to Steps by `step`.
int passesOf(double step) { return int(std::floor((SqueezeSequence::Steps - 1) / step + 1e-9)) + 1; }

int rounded(double value) { return int(Vb::roundHalfEven(value)); }

}

SqueezeSequence SqueezeSequence::squeeze(
    double frameWidth, double frameHeight, const QRect& target, double step)
{
    SqueezeSequence s;
    s.m_origin = QRect(0, 0, rounded(frameWidth), rounded(frameHeight));
    s.m_sizes = { target.x() / double(Steps), target.y() / double(Steps),
        (frameWidth - target.width()) / Steps, (frameHeight - target.height()) / Steps };
    s.m_step = step;
    s.m_passes = passesOf(step);
    return s;
}

SqueezeSequence SqueezeSequence::unsqueeze(const QRect& from, const StepSizes& sizes)
{
    SqueezeSequence s;
    s.m_origin = from;
    s.m_sizes = sizes;
    s.m_passes = passesOf(0.5);
    s.m_sign = -1;
    return s;
}

QRect SqueezeSequence::at(int pass) const
{
    const double i = 1 + pass * m_step;
    const double k = m_sign * i;
    // Squeezing, x and y grow from 0 while width and height shrink; growing back the reverse.
    return QRect(rounded(m_origin.x() + k * m_sizes.x), rounded(m_origin.y() + k * m_sizes.y),
        rounded(m_origin.width() - k * m_sizes.width), rounded(m_origin.height() - k * m_sizes.height));
}
