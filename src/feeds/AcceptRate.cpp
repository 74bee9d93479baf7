/*
 * Limits events by a count of saved ones: each take() refills it for the time passed, up to the
 * burst, and spends one if a whole one is there.
 */
#include "AcceptRate.h"

#include <algorithm>
#include <cmath>

AcceptRate::AcceptRate(int burst, int perSecond)
    : m_burst(burst)
    , m_perSecond(perSecond)
    , m_saved(burst)
{
}

double AcceptRate::saved(qint64 nowMs) const
{
    return std::min<double>(
        m_burst, m_saved + double(std::max<qint64>(0, nowMs - m_atMs)) * m_perSecond / 1000);
}

bool AcceptRate::take(qint64 nowMs)
{
    const double now = saved(nowMs);
    // The time never moves back, so a clock that does cannot refill the same stretch twice.
    m_atMs = std::max(m_atMs, nowMs);
    if (now < 1) {
        m_saved = now;
        return false;
    }
    m_saved = now - 1;
    return true;
}

qint64 AcceptRate::msUntilNext(qint64 nowMs) const
{
    const double now = saved(nowMs);
    return now >= 1 ? 0 : qint64(std::ceil((1 - now) * 1000 / m_perSecond));
}

bool AcceptRate::rested(qint64 nowMs) const { return saved(nowMs) >= m_burst; }
