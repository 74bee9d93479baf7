#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;

// What the program tells the service manager that started it (systemd's
// notify protocol on NOTIFY_SOCKET): READY=1 once, WATCHDOG=1 from the UI
// thread's own timer at half the interval the manager asks for
// (WATCHDOG_USEC), so a held UI thread stops them and the manager restarts
// the program; STOPPING=1 at a Stop and a STATUS= line with the entry on air.
// Without NOTIFY_SOCKET it says nothing and runs no timer.
class ServiceNotify : public QObject {
public:
    explicit ServiceNotify(QObject* parent = nullptr);

    // Keeps the manager's socket and watchdog interval for this process and
    // takes NOTIFY_SOCKET, WATCHDOG_USEC and WATCHDOG_PID out of the
    // environment, so that no child speaks for the service or is watched as
    // it. Runs before anything starts a child; a later call replaces what
    // an earlier one kept.
    static void takeFromEnvironment();

    // Started by a service manager that listens.
    static bool managed();

    void ready();
    void stopping();
    void status(const QString& text);
    bool isReady() const { return m_ready; }

private:
    void notify(const QByteArray& state);
    // 0: the manager does not watch this process.
    static std::uint64_t watchdogUsec();

    QTimer* m_heartbeat = nullptr;
    bool m_ready = false;
    bool m_failed = false; // said once in the log
    QString m_status;
};
