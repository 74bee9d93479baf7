#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QThread;
class AlertDelivery;

// Hands each alert's JSON to the webhook (a POST with a short timeout and a
// few tries) and to the alert command (the JSON on its standard input), on
// a thread of its own, in the order the alerts came: neither ever holds the
// output. Callable from any thread.
class AlertSender {
public:
    AlertSender();
    ~AlertSender();
    AlertSender(const AlertSender&) = delete;
    AlertSender& operator=(const AlertSender&) = delete;

    // `webhook`: an http(s) URL or nothing; `command`: a program and its
    // arguments (split as a command line is, no shell), or nothing.
    void send(const QByteArray& json, const QString& webhook, const QString& command);

    // How long one POST may take, and how often it is tried.
    static constexpr int TimeoutMs = 3000;
    static constexpr int Tries = 3;

private:
    std::unique_ptr<QThread> m_thread;
    AlertDelivery* m_delivery;
};
