#include "EventLoopWatchdog.h"

#include "platform/Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {
// The watchdog that runs, and the steps of the engine: all on the UI thread.
EventLoopWatchdog* running = nullptr;
const char* currentStep = nullptr;
// The outermost step that began since the last heartbeat.
const char* stepSinceBeat = nullptr;
// When the stretch of work the UI thread is in began or last beat, in ms of
// the steady clock; 0 while it waits. Written by the UI thread, read by any.
std::atomic<qint64> heldSince { 0 };

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}

EventLoopWatchdog::EventLoopWatchdog(QObject* parent)
    : QObject(parent)
    , m_heartbeat(new QTimer(this))
{
    m_heartbeat->setInterval(HeartbeatMs);
    m_heartbeat->setTimerType(Qt::PreciseTimer);
    connect(m_heartbeat, &QTimer::timeout, this, &EventLoopWatchdog::beat);
}

EventLoopWatchdog::~EventLoopWatchdog() { stop(); }

void EventLoopWatchdog::start()
{
    running = this;
    // Application filters see the events of the UI thread only.
    QCoreApplication::instance()->installEventFilter(this);
    if (!m_idle)
        m_idle = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &EventLoopWatchdog::idle);
    wake();
}

void EventLoopWatchdog::stop()
{
    m_heartbeat->stop();
    disconnect(m_idle);
    m_idle = {};
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    if (running == this) {
        running = nullptr;
        heldSince = 0;
    }
}

bool EventLoopWatchdog::isBeating() const { return m_heartbeat->isActive(); }

qint64 EventLoopWatchdog::heldMs()
{
    const qint64 since = heldSince;
    return since == 0 ? 0 : std::max<qint64>(0, steadyMs() - since);
}

bool EventLoopWatchdog::eventFilter(QObject*, QEvent*)
{
    if (!m_heartbeat->isActive()) wake();
    return false;
}

// The beat is due one interval after the work that woke it began.
void EventLoopWatchdog::wake()
{
    stepSinceBeat = currentStep;
    m_sinceBeat.start();
    heldSince = steadyMs();
    m_heartbeat->start();
}

// Everything since the wake (or the last beat) held the thread.
void EventLoopWatchdog::idle()
{
    if (!m_heartbeat->isActive()) return;
    m_heartbeat->stop();
    heldSince = 0;
    const qint64 held = m_sinceBeat.elapsed();
    if (held > BudgetMs) reportHeld(held);
}

// A beat comes only inside a step that yields: how late it comes is how long the thread was held.
void EventLoopWatchdog::beat()
{
    const qint64 held = m_sinceBeat.restart() - HeartbeatMs;
    if (held > BudgetMs) reportHeld(held);
    stepSinceBeat = currentStep;
    heldSince = steadyMs();
}

void EventLoopWatchdog::reportHeld(qint64 held)
{
    send(QStringLiteral("UI thread held %1 ms%2")
             .arg(held)
             .arg(stepSinceBeat ? QStringLiteral(" (in %1)").arg(QLatin1String(stepSinceBeat)) : QString()));
}

void EventLoopWatchdog::send(const QString& text)
{
    if (report)
        report(text);
    else
        qCWarning(logEngine).noquote() << text;
}

EventLoopWatchdog::Step::Step(const char* name)
    : m_name(name)
    , m_outer(currentStep)
{
    currentStep = name;
    if (!stepSinceBeat) stepSinceBeat = name;
    m_clock.start();
}

EventLoopWatchdog::Step::~Step()
{
    currentStep = m_outer;
    const qint64 took = m_clock.elapsed();
    if (running && took > BudgetMs)
        running->send(QStringLiteral("%1 took %2 ms").arg(QLatin1String(m_name)).arg(took));
}
