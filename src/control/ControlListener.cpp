#include "ControlListener.h"

#include "ControlServer.h"
#include "TokenGate.h"
#include "feeds/PlayLogListener.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const Handed = "controlHandedOver";
// Where a connection came from, kept past its end (a closed socket forgets its peer).
const char* const Peer = "controlPeer";
const char* const PeerPort = "controlPeerPort";

QByteArray statusText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

QByteArray bearer(const QByteArray& authorization)
{
    static constexpr QByteArrayView Scheme = "bearer ";
    if (authorization.size() <= Scheme.size()) return {};
    if (QByteArrayView(authorization).first(Scheme.size()).compare(Scheme, Qt::CaseInsensitive) != 0) return {};
    return authorization.mid(Scheme.size()).trimmed();
}

}

ControlListener::ControlListener(TokenGate& gate, QObject* parent)
    : QTcpServer(parent)
    , m_gate(gate)
    , m_rates(AddressBurst, AddressConnectionsPerSecond, MostAddresses)
{
    m_clock.start();
    m_accepts = new PlayLogListener(
        [this](qintptr descriptor, const QHostAddress& peer) { take(descriptor, peer); },
        [this] { return m_clock.elapsed(); }, this, { AcceptBurst, AcceptsPerSecond });
}

bool ControlListener::start(const QHostAddress& address, quint16 port)
{
    if (m_accepts->listen(address, port) != PlayLogListener::Listen::Listening) return false;
    // Connections take the listening socket's buffer: room for a request and
    // no more, so that what a flood sends costs little to throw away.
    const int receiveBytes = int(RequestHead::MostHeadBytes + RequestHead::MostBodyBytes);
    ::setsockopt(m_accepts->descriptor(), SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    // The HTTP server wants a listening server to hand it connections; this
    // one follows the socket and leaves the taking to the bounded listener.
    const int follower = ::dup(m_accepts->descriptor());
    if (follower < 0 || !setSocketDescriptor(follower)) {
        if (follower >= 0) ::close(follower);
        m_accepts->close();
        return false;
    }
    pauseAccepting();
    return true;
}

quint16 ControlListener::port() const { return m_accepts->port(); }

QString ControlListener::error() const { return m_accepts->errorString(); }

void ControlListener::refuse(QTcpSocket* socket, int status, const QByteArray& reason)
{
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    const QByteArray body = "{\"error\":\"" + reason + "\"}";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    if (status == 401) reply += "WWW-Authenticate: Bearer\r\n";
    reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
    // A client that takes nothing keeps its slot no longer.
    QTimer::singleShot(LingerMs, socket, [socket] { socket->abort(); });
}

void ControlListener::incomingConnection(qintptr handle)
{
    // One Qt took after all goes through the same gate.
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    ::getpeername(int(handle), reinterpret_cast<sockaddr*>(&peer), &length);
    pauseAccepting();
    take(handle, QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
}

void ControlListener::take(qintptr handle, const QHostAddress& peer)
{
    // Turned away before anything is made for it: a flood costs a close each.
    if (m_open >= MostConnections || m_perAddress.value(peer) >= MostPerAddress
        || !m_rates.take(peer, m_clock.elapsed())) {
        ++m_turnedAway;
        ::close(int(handle));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        ::close(int(handle));
        delete socket;
        return;
    }
    ++m_open;
    ++m_perAddress[peer];
    socket->setProperty(Peer, QVariant::fromValue(peer));
    socket->setProperty(PeerPort, socket->peerPort());
    connect(socket, &QObject::destroyed, this, [this, peer] { closed(peer); });
    connect(socket, &QTcpSocket::disconnected, socket, [socket] {
        if (!socket->property(Handed).toBool()) socket->deleteLater();
    });
    socket->setReadBufferSize(RequestHead::MostHeadBytes + RequestHead::MostBodyBytes + 1);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { look(socket); });
    QTimer::singleShot(m_deadlineMs, socket, [this, socket, peer] {
        if (!socket->property(Handed).toBool()) turnAway(socket, peer, 408, "the request did not come in time");
    });
}

void ControlListener::closed(const QHostAddress& peer)
{
    --m_open;
    auto count = m_perAddress.find(peer);
    if (count != m_perAddress.end() && --*count <= 0) m_perAddress.erase(count);
}

QTcpSocket* ControlListener::handedOver(const QHostAddress& peer, quint16 peerPort) const
{
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        if (socket->property(Handed).toBool() && socket->property(PeerPort).toUInt() == peerPort
            && socket->property(Peer).value<QHostAddress>() == peer)
            return socket;
    return nullptr;
}

void ControlListener::webSocketClosed(const QHostAddress& peer, quint16 peerPort)
{
    QTcpSocket* socket = handedOver(peer, peerPort);
    if (!socket) return;
    // The WebSocket side may have cut the socket's signals: the place is given back here, once.
    disconnect(socket, &QObject::destroyed, this, nullptr);
    closed(peer);
    socket->deleteLater();
}

void ControlListener::turnAway(QTcpSocket* socket, const QHostAddress& peer, int status, const QByteArray& reason)
{
    emit refused(peer, status, reason);
    refuse(socket, status, reason);
}

void ControlListener::look(QTcpSocket* socket)
{
    const RequestHead head = RequestHead::parse(socket->peek(socket->bytesAvailable()));
    const QHostAddress peer = socket->peerAddress();
    switch (head.state) {
    case RequestHead::State::Incomplete: return;
    case RequestHead::State::Malformed: return turnAway(socket, peer, 400, "malformed request");
    case RequestHead::State::HeadTooLarge: return turnAway(socket, peer, 431, "request head too large");
    case RequestHead::State::BodyTooLarge: return turnAway(socket, peer, 413, "request body too large");
    case RequestHead::State::LengthRequired: return turnAway(socket, peer, 411, "a body needs its length");
    case RequestHead::State::Complete: break;
    }
    if (head.wantsWebSocket() && head.path() != ControlServer::EventsPath)
        return turnAway(socket, peer, 404, "no WebSocket here");
    // One request a connection: the server never reads past it unguarded.
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (socket->bytesAvailable() > head.headBytes + head.bodyBytes)
        return turnAway(socket, peer, 400, "one request per connection");
    // A browser's preflight carries no credentials; its answer tells nothing but the methods.
    if (head.method == "OPTIONS") return handOver(socket);
    QPointer<QTcpSocket> waiting(socket);
    m_gate.check(peer, bearer(head.value("authorization")), socket, [this, waiting, peer](bool admitted) {
        if (!waiting) return;
        if (!admitted) return turnAway(waiting, peer, 401, "missing or wrong token");
        handOver(waiting);
    });
}

void ControlListener::handOver(QTcpSocket* socket)
{
    socket->setProperty(Handed, true);
    addPendingConnection(socket);
    emit newConnection();
    // Taking a connection turns Qt's own accepting on again: the bounded listener alone takes them.
    pauseAccepting();
    // The server reads what is there already only when told.
    emit socket->readyRead();
}
