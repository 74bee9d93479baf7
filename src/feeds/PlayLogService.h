#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class PlayLogClient;
class QTcpServer;
class QTimer;

// The play-log query service: clients ask for a play log of PlayLogs by
// name and get its lines, or "No Data Found". A request is five characters of
// any content followed by the log's name without extension, or "STOP", which
// ends the connection. A request ends at a line end, when no byte has come
// for 200 ms or when the client shuts its sending side, so one split over
// several arrivals is answered once, whole.
// Each client is served on its own, so a slow or idle one delays no other. A
// client that sends no whole request within a few seconds of connecting or of
// its last reply is dropped, and so is one that takes nothing of its reply for
// a minute; while every slot is held, a newcomer takes the slot of the oldest
// client that is waiting without a request.
class PlayLogService : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 1616;
    static constexpr int MaxClients = 8;
    static constexpr int IdleTickMs = 1000;

    explicit PlayLogService(QObject* parent = nullptr);
    ~PlayLogService() override;

    enum class Start { Listening, AddressInUse, Failed };
    Start start(const QHostAddress& address, quint16 port);
    void stop();
    quint16 port() const;

    // Where the setting LogServiceAddress says to listen: a full address
    // ("a.b.c.d", an IPv6 address) with an optional port ("a.b.c.d:port",
    // "[IPv6]:port"); empty, or anything else, is reported and is 127.0.0.1:1616.
    static std::pair<QHostAddress, quint16> listenAddress(const QString& setting);

    // The clients connected now, and what they hold of requests and replies.
    int clients() const;
    qint64 bufferedBytes() const;

    // The end of the requests that came without a line end.
    void tmrQuiet_Timer();
    // The idle clock: one tick of PlayLogClient's request and idle counts.
    void tmrIdle_Timer();

signals:
    // What the window's list shows: events and every request received.
    void event(const QString& text);

private:
    void accept(qintptr descriptor);
    QList<PlayLogClient*> live() const;

    QTcpServer* m_server;
    QTimer* m_idle;
    QList<QPointer<PlayLogClient>> m_clients;
};
