/*
 * Polls all pushes from one timer and turns a long outage into a standing alert. The constructor
 * builds the targets, and each tick lets a target do its own reconnecting before its downtime is
 * read. Ad breaks get their event numbers here and are passed to every target with one common
 * time. m_alerted runs parallel to m_targets by index.
 */
#include "Pushes.h"

#include "DistributionLog.h"
#include "PushTarget.h"
#include "monitor/StandingAlerts.h"
#include "platform/RuntimeError.h"

#include <QDateTime>
#include <QTimer>
#include <chrono>

namespace {

const QString StreamDown = QStringLiteral("stream-down");

}

Pushes::Pushes(const QString& targets, double alertSeconds, OutputEncoders& encoders, QObject* parent)
    : QObject(parent)
    , m_alertSeconds(alertSeconds)
    , m_tick(new QTimer(this))
    , m_clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    })
{
    for (const QString& address : targets.split(u',', Qt::SkipEmptyParts)) {
        if (address.trimmed().isEmpty()) continue;
        // Only accepted targets count towards the limit; blank addresses and those that throw use
        // up no place.
        if (int(m_targets.size()) == MostTargets) {
            qCWarning(logDistribution).noquote() << "push targets beyond four are left out:" << address.trimmed();
            continue;
        }
        try {
            m_targets.push_back(std::make_unique<PushTarget>(address, encoders));
        } catch (const RuntimeError& e) {
            qCWarning(logDistribution).noquote() << e.text();
        }
    }
    m_alerted.assign(m_targets.size(), false);
    m_tick->setInterval(TickMs);
    connect(m_tick, &QTimer::timeout, this, &Pushes::tmrPushes_Timer);
    if (!m_targets.empty()) {
        // The first look happens at once, so the pushes need not wait 250 ms for the timer.
        tmrPushes_Timer();
        m_tick->start();
    }
}

Pushes::~Pushes()
{
    // An alert still standing would otherwise outlive the push it names, as no further tick could
    // end it.
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_alerted[i]) StandingAlerts::instance().endFor(StreamDown, m_targets[i]->shown());
}

void Pushes::breakStarted(double plannedSeconds)
{
    // One break is open at a time. The end must carry the old event number, so it goes out before
    // m_openBreak changes; 0 means none is open, which is why numbering begins at 1.
    breakEnded();
    m_openBreak = m_nextEvent++;
    const qint64 now = m_clock();
    // A negative length would be taken for a break's end, so it is raised to 0.
    for (auto& target : m_targets) target->cue(m_openBreak, now, std::max(0.0, plannedSeconds));
}

void Pushes::breakEnded()
{
    if (!m_openBreak) return;
    const qint64 now = m_clock();
    for (auto& target : m_targets) target->cue(m_openBreak, now, -1);
    m_openBreak = 0;
}

void Pushes::tmrPushes_Timer()
{
    const qint64 now = m_clock();
    for (size_t i = 0; i < m_targets.size(); ++i) {
        PushTarget& target = *m_targets[i];
        target.tick(now);
        const qint64 since = target.downSinceMs();
        // An alert time of 0 or less turns alerts off. With 10 s and a push down since 5000, the
        // alert comes at the first tick from 15000 on.
        if (!m_alerted[i] && since >= 0 && m_alertSeconds > 0 && now - since >= qint64(m_alertSeconds * 1000)) {
            m_alerted[i] = true;
            qCWarning(logDistribution).noquote() << "stream-down:" << target.shown();
            // since - now is zero or negative: it carries the steady clock's outage start over to
            // wall time, for example 10 s before the present.
            StandingAlerts::instance().startFor(
                StreamDown, target.shown(), QDateTime::currentDateTime().addMSecs(since - now));
        } else if (m_alerted[i] && target.up()) {
            m_alerted[i] = false;
            StandingAlerts::instance().endFor(StreamDown, target.shown());
        }
    }
}
