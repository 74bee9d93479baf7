#pragma once

#include "AlertDelivery.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QThread;

// Hands each alert's start and end to the webhook (a POST, once by its id
// and state, tried again until taken or given up) and to the alert command
// (the JSON on its standard input), on a thread of its own, in the order the
// alerts came: neither ever holds the output. Callable from any thread.
class AlertSender {
public:
    // `stateFolder`: where what waits and what stands is kept beside (empty: nowhere).
    explicit AlertSender(const QString& stateFolder = {}, const AlertDelivery::Timings& timings = {});
    ~AlertSender();
    AlertSender(const AlertSender&) = delete;
    AlertSender& operator=(const AlertSender&) = delete;

    // `webhook`: an http(s) URL or nothing; `command`: a program and its
    // arguments (split as a command line is, no shell), or nothing.
    // `state`: "start" or "end".
    void send(const QString& id, const QString& state, const QByteArray& json, const QString& webhook,
        const QString& command);
    // What stands, kept beside for the next run to end if this one cannot.
    void stands(const Alert& alert, const QString& dataFolder, const QString& channel);
    void ended(const QString& id);
    // See AlertDelivery::closeLastRun.
    void closeLastRun(const QString& webhook, const QString& command);

private:
    void onThread(std::function<void(AlertDelivery&)> work);

    std::unique_ptr<QThread> m_thread;
    AlertDelivery* m_delivery;
};
