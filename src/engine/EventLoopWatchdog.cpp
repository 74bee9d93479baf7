#include "EventLoopWatchdog.h"

#include "platform/Log.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace {
// The watchdog that runs, and the steps of the engine: all on the UI thread.
EventLoopWatchdog* running = nullptr;
const char* currentStep = nullptr;
// The outermost step that began since the event loop last woke.
const char* stepSinceAwake = nullptr;
}

EventLoopWatchdog::EventLoopWatchdog(QObject* parent)
    : QObject(parent)
{
}

EventLoopWatchdog::~EventLoopWatchdog() { stop(); }

void EventLoopWatchdog::start()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher || running == this) return;
    stop();
    running = this;
    // A nested serving of events (a yield) wakes the loop too: the picture is
    // shown again there, so a stretch is measured from the last wake.
    m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, &EventLoopWatchdog::awake);
    m_block = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &EventLoopWatchdog::aboutToBlock);
    m_busy.start();
}

void EventLoopWatchdog::stop()
{
    disconnect(m_awake);
    disconnect(m_block);
    if (running == this) running = nullptr;
}

void EventLoopWatchdog::awake()
{
    m_busy.start();
    stepSinceAwake = currentStep;
}

void EventLoopWatchdog::aboutToBlock()
{
    if (!m_busy.isValid()) return;
    const qint64 busy = m_busy.elapsed();
    m_busy.invalidate();
    if (busy <= BudgetMs) return;
    send(QStringLiteral("UI thread busy %1 ms without serving events%2")
             .arg(busy)
             .arg(stepSinceAwake ? QStringLiteral(" (in %1)").arg(QLatin1String(stepSinceAwake)) : QString()));
}

void EventLoopWatchdog::send(const QString& text)
{
    if (report) report(text);
    else qCWarning(logEngine).noquote() << text;
}

EventLoopWatchdog::Step::Step(const char* name)
    : m_name(name)
    , m_outer(currentStep)
{
    currentStep = name;
    if (!stepSinceAwake) stepSinceAwake = name;
    m_clock.start();
}

EventLoopWatchdog::Step::~Step()
{
    currentStep = m_outer;
    const qint64 took = m_clock.elapsed();
    if (running && took > BudgetMs) running->send(QStringLiteral("%1 took %2 ms").arg(QLatin1String(m_name)).arg(took));
}
