#include "AlertSayer.h"

#include "AlertNotice.h"
#include "MonitorLog.h"
#include "StandingAlerts.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/VbValue.h"

AlertSayer::AlertSayer()
{
    StandingAlerts& alerts = StandingAlerts::instance();
    connect(&alerts, &StandingAlerts::alertStarted, this, [this](const Alert& alert) { say(alert, -1); },
        Qt::DirectConnection);
    connect(&alerts, &StandingAlerts::alertEnded, this, [this](const Alert& alert, double seconds) { say(alert, seconds); },
        Qt::DirectConnection);
}

void AlertSayer::setPlaces(const Places& places)
{
    std::lock_guard lock(m_mutex);
    m_places = places;
}

QString AlertSayer::dayFile(const QString& dataFolder, const QDate& date)
{
    return dataFolder + QStringLiteral("\\alerts-") + date.toString(Qt::ISODate) + QStringLiteral(".log");
}

void AlertSayer::say(const Alert& alert, double seconds)
{
    Places places;
    {
        std::lock_guard lock(m_mutex);
        places = m_places;
    }
    // The webhook first: it needs nothing that a held UI thread may hold.
    m_sender.send(AlertNotice::json(alert, places.channel, seconds), places.webhook, places.command);
    const QString line = AlertNotice::line(alert, seconds);
    qCWarning(logMonitor).noquote() << "alert:" << line;
    const QDateTime now = QDateTime::currentDateTime();
    if (!places.dataFolder.isEmpty())
        ErrorTrap::ignore(QStringLiteral("ALERTLOG"), [&] {
            FileWriteQueue::append(dayFile(places.dataFolder, now.date()),
                Vb::toCp1252(AlertNotice::isoTime(now) + u' ' + line) + "\r\n");
        });
}
