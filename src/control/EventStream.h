#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

// The events WebSocket: one JSON text message per event to every client, and
// the status every ten seconds while a client listens. A client that does
// not read is dropped once what waits for it passes a bound, so that no
// client holds the program or its memory. Clients never send anything that
// is read: a message of theirs closes them.
class EventStream : public QObject {
    Q_OBJECT

public:
    static constexpr int StatusEveryMs = 10000;
    static constexpr qint64 MostWaitingBytes = 256 * 1024;
    static constexpr int MostClients = 32;

    explicit EventStream(std::function<QJsonObject()> status, QObject* parent = nullptr);
    ~EventStream() override;

    void take(std::unique_ptr<QWebSocket> client);
    // Sends {"event": type, "at": <local time>, ...fields} to every client.
    void publish(const QString& type, const QJsonObject& fields = {});

    int clients() const { return int(m_clients.size()); }
    qint64 dropped() const { return m_dropped; }

    void tmrStatus_Timer();

private:
    void send(const QString& text);
    void drop(QWebSocket* client);

    std::function<QJsonObject()> m_status;
    QList<QWebSocket*> m_clients;
    QTimer* m_tick;
    qint64 m_dropped = 0;
};
