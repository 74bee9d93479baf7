#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class QTimer;
class QWebSocket;

// The events WebSocket, on the API's thread: one JSON text message per event
// to every client, each with the next number of the run's sequence (`seq`)
// so that a client that comes back can tell what it missed, and the status
// every ten seconds while a client listens. Everything that waits to be
// written to a client counts toward its bound (the events, and the pongs the
// socket answers its pings with); a client past it is dropped, so that no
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

    // A client's connection has ended: its place is given back (the listener's count).
    std::function<void(const QHostAddress& peer, quint16 port)> closed;
    // The connection under a client's WebSocket, where its pings come in.
    std::function<QIODevice*(const QHostAddress& peer, quint16 port)> connectionOf;

    void take(std::unique_ptr<QWebSocket> client);
    // Sends {"event": type, "seq": n, "at": <now>, ...fields} to every client.
    // Any thread: the time is taken at the call, the sending is the stream's thread's.
    void publish(const QString& type, const QJsonObject& fields = {});

    int clients() const { return m_clientCount; }
    qint64 dropped() const { return m_dropped; }
    // The number the next event takes.
    qint64 nextSeq() const { return m_seq; }

    void tmrStatus_Timer();

private:
    void deliver(QJsonObject message);
    void send(const QString& text);
    // Drops `client` when what waits for it has passed the bound; true when it did.
    bool dropWhenBehind(QWebSocket* client);
    void drop(QWebSocket* client);

    std::function<QJsonObject()> m_status;
    QList<QWebSocket*> m_clients;
    QTimer* m_tick;
    std::atomic<int> m_clientCount = 0;
    std::atomic<qint64> m_dropped = 0;
    std::atomic<qint64> m_seq = 1;
};
