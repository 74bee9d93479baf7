/*
 * Keeps the one list of standing alerts for all threads and announces its changes by signal. Each
 * method changes the list under the mutex and emits after releasing it, so a directly called
 * receiver can call back in. start() and end() go by name alone, startFor() and endFor() by name
 * and file, and raise() adds the entry last given to setEntry() before it goes through start().
 */
#include "StandingAlerts.h"

#include <QUuid>

QString Alert::severity() const { return severityOf(name); }

QString Alert::severityOf(const QString& name)
{
    // Names not listed here, unknown ones included, count as critical.
    const bool warning = name == u"queue-end" || name == u"loudness" || name == u"stream-down";
    return warning ? QStringLiteral("warning") : QStringLiteral("critical");
}

QString Alert::newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

StandingAlerts& StandingAlerts::instance()
{
    static StandingAlerts alerts;
    return alerts;
}

QList<Alert> StandingAlerts::standing() const
{
    std::lock_guard lock(m_mutex);
    // A copy, which the caller can walk while other threads change the list.
    return m_standing;
}

bool StandingAlerts::stands(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_standing.begin(), m_standing.end(), [&](const Alert& a) { return a.name == name; });
}

void StandingAlerts::start(
    const QString& name, const QString& entry, const QString& file, const QDateTime& since, const QString& reason)
{
    Alert alert { name, since, entry, file, Alert::newId(), reason, {} };
    {
        // Test and insertion share one lock, so two threads starting the same name cannot both add
        // it.
        std::lock_guard lock(m_mutex);
        for (const Alert& a : std::as_const(m_standing))
            if (a.name == name) return;
        m_standing << alert;
    }
    emit alertStarted(alert);
}

void StandingAlerts::end(const QString& name)
{
    Alert alert;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_standing.begin(), m_standing.end(), [&](const Alert& a) { return a.name == name; });
        if (it == m_standing.end()) return;
        // Copied before the erase, which ends the iterator; the copy keeps the id and start time
        // that alertStarted carried.
        alert = *it;
        m_standing.erase(it);
    }
    alert.ended = QDateTime::currentDateTime();
    // Both times are wall clock, so a clock set back meanwhile could give a negative length; that
    // becomes 0.
    emit alertEnded(alert, std::max(0.0, double(alert.since.msecsTo(alert.ended)) / 1000));
}

void StandingAlerts::startFor(const QString& name, const QString& file, const QDateTime& since)
{
    Alert alert { name, since, QString(), file, Alert::newId(), {}, {} };
    {
        std::lock_guard lock(m_mutex);
        for (const Alert& a : std::as_const(m_standing))
            if (a.name == name && a.file == file) return;
        m_standing << alert;
    }
    emit alertStarted(alert);
}

void StandingAlerts::endFor(const QString& name, const QString& file)
{
    Alert alert;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(
            m_standing.begin(), m_standing.end(), [&](const Alert& a) { return a.name == name && a.file == file; });
        if (it == m_standing.end()) return;
        alert = *it;
        m_standing.erase(it);
    }
    emit alertEnded(alert, double(alert.since.msecsTo(QDateTime::currentDateTime())) / 1000);
}

void StandingAlerts::endAll()
{
    // Walks a copy, since end() locks the mutex and shortens the list. Two alerts of one name lead
    // to two calls, each ending the first one left.
    for (const Alert& alert : standing())
        end(alert.name);
}

void StandingAlerts::raise(const QString& name, const QString& reason)
{
    QString entry, file;
    {
        // Released before start(), which locks the same mutex.
        std::lock_guard lock(m_mutex);
        entry = m_entry;
        file = m_file;
    }
    start(name, entry, file, QDateTime::currentDateTime(), reason);
}

void StandingAlerts::setEntry(const QString& entry, const QString& file)
{
    std::lock_guard lock(m_mutex);
    m_entry = entry;
    m_file = file;
}
