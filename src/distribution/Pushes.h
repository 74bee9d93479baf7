#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class OutputEncoders;
class PushTarget;
class QTimer;

// The session's pushes (PushTargets: up to four addresses split by ","), each
// with its own connection that comes back by itself (PushTarget), so one that
// is down never holds the others. A push down for `alertSeconds` raises the
// "stream-down" alert for its address, which ends when it runs again.
class Pushes : public QObject {
    Q_OBJECT

public:
    static constexpr int MostTargets = 4;
    static constexpr int TickMs = 250;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    Pushes(const QString& targets, double alertSeconds, OutputEncoders& encoders, QObject* parent = nullptr);
    // The pushes end, and their alerts with them.
    ~Pushes() override;

    // An ad break starts now, planned for `plannedSeconds` (a break still open
    // ends first), or the open one ends: every MPEG-TS push carries its cue.
    void breakStarted(double plannedSeconds);
    void breakEnded();

    // One look at every push (the timer's, every TickMs).
    void tmrPushes_Timer();

    const std::vector<std::unique_ptr<PushTarget>>& targets() const { return m_targets; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    std::vector<std::unique_ptr<PushTarget>> m_targets;
    std::vector<bool> m_alerted;
    double m_alertSeconds;
    QTimer* m_tick;
    Clock m_clock;
    quint32 m_nextEvent = 1;
    quint32 m_openBreak = 0;
};
