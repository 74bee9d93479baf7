#pragma once

#include <QtGlobal>

// So many events at once, then so many a second, on a clock of milliseconds:
// what is not taken is saved up to the burst.
class AcceptRate {
public:
    AcceptRate(int burst, int perSecond);

    // One event at `nowMs`, when the rate allows it.
    bool take(qint64 nowMs);
    // How long from `nowMs` until one may be taken; 0 when one may now.
    qint64 msUntilNext(qint64 nowMs) const;
    // Nothing taken counts any more at `nowMs`: the whole burst may be taken.
    bool rested(qint64 nowMs) const;

private:
    double saved(qint64 nowMs) const;

    int m_burst;
    int m_perSecond;
    double m_saved;
    qint64 m_atMs = 0;
};
