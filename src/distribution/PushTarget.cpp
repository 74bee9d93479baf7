/*
 * Keeps one push alive by polling: tick() finds the encoder sending, still connecting or failed,
 * and in the last case drops it and starts another once the wait is over. startEncoder() builds an
 * encoder, hands it to the shared OutputEncoders and, for MPEG-TS, gives it a cue filter that
 * cue() feeds. A failed try doubles the wait, and an encoder seen sending resets it.
 */
#include "PushTarget.h"

#include "DistributionLog.h"
#include "TsCueFilter.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "media/OutputTarget.h"
#include "platform/RuntimeError.h"

namespace {
// A start that has not reached its target by then has failed (SRT gives up
// on a caller after 3 s, TCP and RTMP may wait far longer).
constexpr qint64 ConnectingMs = 5000;
}

// m_shown is worked out from m_address, so m_address must stay declared before it. Parsing the
// address here makes a bad one throw before any encoder exists.
PushTarget::PushTarget(const QString& address, OutputEncoders& encoders)
    : m_address(address.trimmed())
    , m_shown(OutputTargets::shown(OutputTargets::push(m_address)))
    , m_encoders(&encoders)
{
}

PushTarget::~PushTarget() { dropEncoder(); }

void PushTarget::dropEncoder()
{
    if (!m_encoder) return;
    // Detach while the encoder still exists, since OutputEncoders was given its bare pointer. The
    // QPointer is null once OutputEncoders itself has been destroyed.
    if (m_encoders) m_encoders->detach(m_encoder.get());
    m_encoder.reset();
    m_cues.reset();
}

void PushTarget::startEncoder(qint64 nowMs)
{
    if (!m_encoders) return;
    ++m_attempts;
    m_startedAt = nowMs;
    try {
        const OutputTarget target = OutputTargets::push(m_address);
        auto encoder = std::make_unique<OutputEncoder>(target, m_encoders->frameSize(), m_encoders->rate());
        auto cues = target.muxer == u"mpegts" ? std::make_shared<TsCueFilter>() : nullptr;
        // The filter goes in before start() so that the first bytes pass through it. Its stream
        // zero is known only afterwards, and until then it holds its cues back.
        if (cues) encoder->setStreamFilter(cues);
        encoder->start();
        if (cues) cues->setStreamZero(encoder->startedMs());
        // The members take over only after start() has succeeded, so a throw from it leaves
        // m_encoder null for tick().
        m_cues = std::move(cues);
        m_encoder = std::move(encoder);
        m_encoders->attach(m_encoder.get());
    } catch (const RuntimeError& e) {
        qCWarning(logDistribution).noquote() << "push to" << m_shown << "does not start:" << e.text();
        if (m_downSince < 0) m_downSince = nowMs;
        // Waits run 1, 2, 4, 8 and 16 s, then stay at 30 s because 32 is capped.
        m_nextAttempt = nowMs + m_retryMs;
        m_retryMs = std::min(m_retryMs * 2, LongestRetryMs);
    }
}

void PushTarget::cue(quint32 eventId, qint64 steadyMs, double plannedSeconds)
{
    if (m_encoder && m_cues) m_cues->cue(eventId, steadyMs, plannedSeconds);
}

void PushTarget::tick(qint64 nowMs)
{
    if (m_encoder && m_encoder->sending()) {
        if (!m_up) {
            if (m_downSince >= 0) qCInfo(logDistribution).noquote() << "push to" << m_shown << "runs again";
            m_up = true;
            m_downSince = -1;
            m_retryMs = FirstRetryMs;
        }
        return;
    }
    // Only an encoder that has not been up yet gets this grace; one that stops after sending
    // counts as down at once.
    const bool connecting = m_encoder && m_encoder->running() && !m_up && nowMs - m_startedAt < ConnectingMs;
    if (connecting) return;
    if (m_encoder || m_attempts > 0) {
        // It dropped, or could not be reached: the next try is due after the wait.
        if (m_up || m_downSince < 0) {
            qCWarning(logDistribution).noquote() << "push to" << m_shown << "is down; trying again";
            // A drop counts from now, but a connection never made counts from its start, so the
            // time spent connecting is part of the outage.
            m_downSince = m_up ? nowMs : m_startedAt;
        }
        m_up = false;
        if (m_encoder) {
            dropEncoder();
            m_nextAttempt = nowMs + m_retryMs;
            m_retryMs = std::min(m_retryMs * 2, LongestRetryMs);
        }
    }
    if (nowMs >= m_nextAttempt) startEncoder(nowMs);
}
