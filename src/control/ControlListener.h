#pragma once

#include "CallerCheck.h"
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
// and within its bounds (RequestHead), has come within the deadline, names
// this machine as its Host, comes from no foreign web page (CallerCheck) and
// carries the token (an allowed page's preflight, which never carries it,
// excepted); only then is it handed to the server, which reads the same
// bytes again. Each address may hold a few connections at once, and
// open so many a second after a burst, and the whole API a few dozen. Each
// connection holds its place until it closes, whoever has it then (the
// listener, the HTTP server or the events socket). At the bound, a newcomer
// takes the place of the oldest connection that has not sent a whole
// request head (of its own address, when that address is at its bound); with
// none, it is closed as it comes. What fails is answered here, briefly, in
// the API's error form {"error": ..., "code": ...}, and the connection
// closed. Connections are taken at a bounded rate of the API's own
// (PlayLogListener, on the same socket: Qt's server would take every one the
// system queues, at once), lower than the play-log service's, as each one
// here costs a look at its request: a flood costs the program a small,
// bounded share of a core. It reads no settings of its own: what it needs is
// given before it starts, so that it runs on whichever thread owns it.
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
    // A request's head is whole within this of its connection, and its body within the deadline.
    static constexpr int HeadDeadlineMs = 2000;
    static constexpr int RequestDeadlineMs = 5000;
    // The longest a refusal waits for the client to take it.
    static constexpr int LingerMs = 1000;
    // The value of Sec-WebSocket-Protocol that carries a browser's token: "bearer.<token>".
    static constexpr QByteArrayView TokenProtocol = "bearer.";

    ControlListener(TokenGate& gate, QObject* parent = nullptr);
    ~ControlListener() override;

    // Who may call besides the token holder's own tools; before start().
    void setCallers(const CallerCheck& callers) { m_callers = callers; }
    // Listens where asked; false, with errorString(), when it cannot.
    bool start(const QHostAddress& address, quint16 port);
    quint16 port() const;
    QString error() const;

    // The place of a connection handed over comes back: for the side that has
    // it, which knows it ended before its socket is closed or destroyed (a
    // socket that closes or goes gives its place back by itself).
    void release(QTcpSocket* socket);

    // The deadlines of a request from its connection on; a test's own.
    void setHeadDeadlineMs(int ms) { m_headDeadlineMs = ms; }
    void setRequestDeadlineMs(int ms) { m_deadlineMs = ms; }
    int connections() const { return int(m_places.size()); }
    // Connections closed as they came, over the bounds.
    qint64 turnedAway() const { return m_turnedAway; }
    // Connections without a whole head closed for a newcomer.
    qint64 madeRoom() const { return m_madeRoom; }

signals:
    // A request refused before the server saw it, for the log.
    void refused(const QHostAddress& peer, int status, const QByteArray& reason);
    // A WebSocket's handshake let through, for the events socket rather than the HTTP server.
    void webSocketOffered(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Place {
        QHostAddress peer;
        quint64 order = 0;
        bool headWhole = false;
        bool handed = false;
    };
    // A brief reply of our own, and the end of the connection; readable by the allowed `origin` if given.
    static void refuse(QTcpSocket* socket, int status, const QByteArray& code, const QByteArray& reason,
        const QByteArray& origin = {});
    void take(qintptr handle, const QHostAddress& peer);
    // Closes the oldest connection without a whole head, of `peer` only when it is given.
    bool makeRoom(const QHostAddress* peer);
    void look(QTcpSocket* socket);
    void handOver(QTcpSocket* socket, bool webSocket = false);
    void followEnd(QTcpSocket* socket);
    void turnAway(QTcpSocket* socket, int status, const QByteArray& code, const QByteArray& reason,
        const QByteArray& origin = {});
    QByteArray tokenOf(const RequestHead& head) const;

    TokenGate& m_gate;
    PlayLogListener* m_accepts;
    QHostAddress m_address;
    CallerCheck m_callers;
    QElapsedTimer m_clock;
    PeerRates m_rates;
    QHash<QTcpSocket*, Place> m_places;
    QHash<QHostAddress, int> m_perAddress;
    quint64 m_arrivals = 0;
    int m_headDeadlineMs = HeadDeadlineMs;
    int m_deadlineMs = RequestDeadlineMs;
    qint64 m_turnedAway = 0;
    qint64 m_madeRoom = 0;
};
