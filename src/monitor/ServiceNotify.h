#pragma once

#include <QObject>
#include <QString>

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

    // Started by a service manager that listens.
    static bool managed();

    void ready();
    void stopping();
    void status(const QString& text);
    bool isReady() const { return m_ready; }

private:
    void notify(const QByteArray& state);

    QTimer* m_heartbeat = nullptr;
    bool m_ready = false;
    bool m_failed = false; // said once in the log
    QString m_status;
};
