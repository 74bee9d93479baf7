#pragma once

#include "AcceptRate.h"

#include <QHash>
#include <QHostAddress>

// An AcceptRate for each peer address, for the peers seen lately: a peer
// whose rate has rested is forgotten once room is needed, and while every
// peer kept is busy, a new one counts as over its rate.
class PeerRates {
public:
    PeerRates(int burst, int perSecond, int mostPeers);

    // One event of `peer` at `nowMs`, when its rate allows it.
    bool take(const QHostAddress& peer, qint64 nowMs);

private:
    int m_burst;
    int m_perSecond;
    int m_mostPeers;
    QHash<QHostAddress, AcceptRate> m_rates;
};
