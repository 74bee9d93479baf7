/*
 * Keeps a bounded table of rates by address and lets each peer's own rate decide.
 */
#include "PeerRates.h"

PeerRates::PeerRates(int burst, int perSecond, int mostPeers)
    : m_burst(burst)
    , m_perSecond(perSecond)
    , m_mostPeers(mostPeers)
{
}

bool PeerRates::take(const QHostAddress& peer, qint64 nowMs)
{
    if (!m_rates.contains(peer) && m_rates.size() >= m_mostPeers) {
        // Dropping a rested rate loses nothing, as a new one starts with the full burst.
        m_rates.removeIf([nowMs](const auto& rate) { return rate.value().rested(nowMs); });
        if (m_rates.size() >= m_mostPeers) return false;
    }
    auto rate = m_rates.find(peer);
    if (rate == m_rates.end()) rate = m_rates.insert(peer, AcceptRate(m_burst, m_perSecond));
    return rate->take(nowMs);
}
