#pragma once

#include "RequestHead.h"
#include "feeds/PeerRates.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

class PlayLogListener;
class QTcpSocket;
class TokenGate;

// The control API's listening socket, in front of the HTTP server: Qt's
// server reads whatever a client sends, however much, for as long as it
// takes, so every connection is held here until its first request is whole
// and within its bounds (RequestHead), has come within the deadline and
// carries the token; only then is it handed to the server, which reads the
// same bytes again. Each address may hold a few connections at once, and
// open so many a second after a burst, and the whole API a few dozen: one
// more is closed as it comes. What fails is
// answered here, briefly, and the connection closed. Connections are taken
// at a bounded rate of the API's own (PlayLogListener, on the same socket:
// Qt's server would take every one the system queues, at once), lower than
// the play-log service's, as each one here costs a look at its request: a
// flood costs the program a small, bounded share of a core.
class ControlListener : public QTcpServer {
    Q_OBJECT

public:
    static constexpr int MostConnections = 64;
    static constexpr int MostPerAddress = 8;
    static constexpr int AddressBurst = 32;
    static constexpr int AddressConnectionsPerSecond = 16;
    static constexpr int MostAddresses = 256;
    static constexpr int AcceptBurst = 16;
    static constexpr int AcceptsPerSecond = 200;
    static constexpr int RequestDeadlineMs = 5000;
    // The longest a refusal waits for the client to take it.
    static constexpr int LingerMs = 1000;

    ControlListener(TokenGate& gate, QObject* parent = nullptr);

    // Listens where asked; false, with errorString(), when it cannot.
    bool start(const QHostAddress& address, quint16 port);
    quint16 port() const;
    QString error() const;

    // The deadline of a request from its connection on; a test's own.
    void setRequestDeadlineMs(int ms) { m_deadlineMs = ms; }
    int connections() const { return m_open; }
    // Connections closed as they came, over the bounds.
    qint64 turnedAway() const { return m_turnedAway; }
    // The WebSocket that a connection handed over became has ended: the
    // connection goes, and its place with it.
    void webSocketClosed(const QHostAddress& peer, quint16 peerPort);
    // The connection from `peer` handed over to the server, while it stands.
    QTcpSocket* handedOver(const QHostAddress& peer, quint16 peerPort) const;

signals:
    // A request refused before the server saw it, for the log.
    void refused(const QHostAddress& peer, int status, const QByteArray& reason);

protected:
    void incomingConnection(qintptr handle) override;

private:
    // A brief reply of our own, and the end of the connection.
    static void refuse(QTcpSocket* socket, int status, const QByteArray& reason);
    void take(qintptr handle, const QHostAddress& peer);
    void look(QTcpSocket* socket);
    void handOver(QTcpSocket* socket);
    void closed(const QHostAddress& peer);
    void turnAway(QTcpSocket* socket, const QHostAddress& peer, int status, const QByteArray& reason);

    TokenGate& m_gate;
    PlayLogListener* m_accepts;
    QElapsedTimer m_clock;
    PeerRates m_rates;
    QHash<QHostAddress, int> m_perAddress;
    int m_deadlineMs = RequestDeadlineMs;
    int m_open = 0;
    qint64 m_turnedAway = 0;
};
