/*
 * Counts the entries that start and puts the UI thread to sleep at the chosen one.
 */
#include "UiHoldHook.h"

#include "MonitorLog.h"

#include <QThread>
#include <QTimer>

UiHoldHook::UiHoldHook()
{
    const QStringList hold = qEnvironmentVariable("PELLIOR_TEST_HOLD_UI").split(u':');
    if (hold.size() != 2) return;
    m_holdAtEntry = hold[0].toInt();
    m_holdMs = hold[1].toInt();
}

void UiHoldHook::entryStarted()
{
    if (m_holdAtEntry <= 0 || ++m_entry != m_holdAtEntry) return;
    const int ms = m_holdMs;
    // Runs from the event loop, so the caller finishes its own step before the sleep begins.
    QTimer::singleShot(0, [ms] {
        qCInfo(logMonitor) << "the UI thread is held for" << ms << "ms, as the test asked";
        QThread::msleep(ulong(ms));
    });
}
