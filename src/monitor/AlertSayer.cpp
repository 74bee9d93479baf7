#include "AlertSayer.h"

#include "AlertDayFile.h"
#include "AlertNotice.h"
#include "MonitorLog.h"
#include "StandingAlerts.h"
#include "platform/ErrorTrap.h"
#include "platform/WinPath.h"

AlertSayer::AlertSayer(const QString& stateFolder, const AlertDelivery::Timings& timings)
    : m_sender(stateFolder, timings)
{
    StandingAlerts& alerts = StandingAlerts::instance();
    connect(&alerts, &StandingAlerts::alertStarted, this, [this](const Alert& alert) { say(alert, -1); },
        Qt::DirectConnection);
    connect(&alerts, &StandingAlerts::alertEnded, this, [this](const Alert& alert, double seconds) { say(alert, seconds); },
        Qt::DirectConnection);
}

void AlertSayer::setPlaces(const Places& places)
{
    {
        std::lock_guard lock(m_mutex);
        m_places = places;
    }
    // The day files' names found now, while nothing holds the drive: an alert
    // that comes while the drive holds a write in the data folder then looks
    // for nothing there, and neither it nor the program's end waits on it.
    if (!places.dataFolder.isEmpty())
        for (const QDate& day : { QDate::currentDate(), QDate::currentDate().addDays(1) })
            ErrorTrap::ignore(QStringLiteral("ALERTLOG"), [&] { WinPath::toLocal(AlertDayFile::of(places.dataFolder, day)); });
}

void AlertSayer::closeLastRun(const QString& webhook, const QString& command) { m_sender.closeLastRun(webhook, command); }

void AlertSayer::say(const Alert& alert, double seconds)
{
    Places places;
    {
        std::lock_guard lock(m_mutex);
        places = m_places;
    }
    const bool start = seconds < 0;
    // The webhook first: it needs nothing that a held UI thread may hold.
    if (start) m_sender.stands(alert, places.dataFolder, places.channel);
    m_sender.send(alert.id, start ? QStringLiteral("start") : QStringLiteral("end"),
        AlertNotice::json(alert, places.channel, seconds), places.webhook, places.command);
    if (!start) m_sender.ended(alert.id);
    const QString line = AlertNotice::line(alert, seconds);
    qCWarning(logMonitor).noquote() << "alert:" << line;
    AlertDayFile::append(places.dataFolder, line);
}
