/*
 * A thread of its own wakes every quarter second, compares how long the UI thread has been held
 * with the limit, and starts or ends the "stall" alert when the answer changes. The mutex guards
 * the stop flag and the entry; the limit is atomic.
 */
#include "StallWatch.h"

#include "StandingAlerts.h"

#include <chrono>
#include <pthread.h>

namespace {
const QString Stall = QStringLiteral("stall");
}

StallWatch::StallWatch(std::function<qint64()> heldMs)
    : m_heldMs(std::move(heldMs))
    , m_thread([this] { run(); })
{
}

StallWatch::~StallWatch()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the thread cannot miss it between its test and its sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StallWatch::setLimit(double seconds) { m_limitMs = seconds > 0 ? qint64(seconds * 1000) : 0; }

void StallWatch::setEntry(const QString& entry, const QString& file)
{
    std::lock_guard lock(m_mutex);
    m_entry = entry;
    m_file = file;
}

void StallWatch::run()
{
    pthread_setname_np(pthread_self(), ThreadName);
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(LookEveryMs), [this] { return m_stop; })) {
        const qint64 limit = m_limitMs;
        const qint64 held = m_heldMs();
        const bool stalled = limit > 0 && held > limit;
        const bool standing = StandingAlerts::instance().stands(Stall);
        if (stalled == standing) continue;
        const QString entry = m_entry, file = m_file;
        // The alert's signals may call receivers directly, and one that called setEntry() would
        // wait for this mutex forever.
        lock.unlock();
        if (stalled) StandingAlerts::instance().start(Stall, entry, file, QDateTime::currentDateTime().addMSecs(-held));
        else StandingAlerts::instance().end(Stall);
        lock.lock();
    }
}
