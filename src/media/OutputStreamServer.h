#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;

// The direct stream: an HTTP server that every viewer pulls the same MPEG-TS
// stream from. A viewer asks with any GET and gets the stream from the next
// bytes on. It listens where the operator chose, this machine only unless the
// address source says otherwise. A connection waits a moment for its request
// apart from the viewers, so waiting connections never take a viewer's place
// (when too many wait, the one waiting longest is let go); no address holds
// more than a few connections. A viewer that reads slower than the stream is
// dropped rather than kept in memory, and while every place is taken a
// newcomer takes the place of the viewer furthest behind.
class OutputStreamServer : public QObject {
    Q_OBJECT

public:
    static constexpr int ClientLimit = 32;
    static constexpr int WaitingLimit = 64;
    // Waiting connections and viewers of one address: a station's streaming
    // service and an office machine or two each pull one stream or two.
    static constexpr int MostPerPeer = 4;
    static constexpr int RequestTimeoutMs = 2000;
    // A viewer whose backlog has not emptied for this long gives its place to a newcomer...
    static constexpr int BehindMs = 500;
    // ...and for this long, reads slower than the stream: it is dropped.
    static constexpr int SlowMs = 2000;

    // Where listen(port) listens; without a source, 127.0.0.1.
    using AddressSource = std::function<QHostAddress()>;
    static void setAddressSource(AddressSource source);
    static QHostAddress listenAddress();

    explicit OutputStreamServer(QObject* parent = nullptr);
    ~OutputStreamServer() override;

    // Listens where listenAddress() says, or on `address`; raises error 10048
    // when the port is taken. Port 0 takes a free one (port() tells which).
    void listen(quint16 port);
    void listen(quint16 port, const QHostAddress& address);
    quint16 port() const;
    QHostAddress address() const;
    // The viewers, and the connections still waiting for their request.
    int clients() const { return int(m_viewers.size()); }
    int waiting() const { return int(m_waiting.size()); }

    // The next bytes of the stream, to every viewer.
    void send(const QByteArray& bytes);

private:
    struct Viewer {
        QTcpSocket* socket;
        qint64 behindSinceMs; // -1 while its backlog empties
    };
    void accept();
    void readRequest(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    int fromPeer(const QHostAddress& peer) const;
    // Makes a place for a newcomer among full viewers; false when every viewer keeps up.
    bool placeForNewcomer();

    QTcpServer* m_server;
    QElapsedTimer m_clock;
    QList<QTcpSocket*> m_waiting; // connected, request not yet complete; oldest first
    QList<Viewer> m_viewers;
};
