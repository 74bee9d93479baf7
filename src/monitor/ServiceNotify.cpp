#include "ServiceNotify.h"

#include "MonitorLog.h"

#include <QTimer>
#include <systemd/sd-daemon.h>

ServiceNotify::ServiceNotify(QObject* parent)
    : QObject(parent)
{
    if (!managed()) return;
    uint64_t interval = 0;
    if (sd_watchdog_enabled(0, &interval) <= 0 || interval == 0) return;
    m_heartbeat = new QTimer(this);
    m_heartbeat->setTimerType(Qt::PreciseTimer);
    m_heartbeat->setInterval(int(std::max<uint64_t>(1, interval / 2000)));
    connect(m_heartbeat, &QTimer::timeout, this, [this] { notify("WATCHDOG=1"); });
    m_heartbeat->start();
}

bool ServiceNotify::managed() { return !qEnvironmentVariableIsEmpty("NOTIFY_SOCKET"); }

void ServiceNotify::ready()
{
    if (m_ready) return;
    m_ready = true;
    notify("READY=1");
}

void ServiceNotify::stopping() { notify("STOPPING=1"); }

void ServiceNotify::status(const QString& text)
{
    if (text == m_status) return;
    m_status = text;
    // One line: a name cannot end the state early.
    notify("STATUS=" + QString(text).replace(u'\n', u' ').toUtf8());
}

void ServiceNotify::notify(const QByteArray& state)
{
    if (!managed()) return;
    const int sent = sd_notify(0, state.constData());
    if (sent < 0 && !std::exchange(m_failed, true))
        qCWarning(logMonitor).noquote() << "the service manager did not take" << state.left(20) << ":" << -sent;
}
