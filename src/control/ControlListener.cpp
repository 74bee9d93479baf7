#include "ControlListener.h"

#include "ControlServer.h"
#include "TokenGate.h"
#include "feeds/PlayLogListener.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray statusText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 421: return "Misdirected Request";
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

// Gives its socket's place back when the socket goes, however it goes: the
// HTTP server drops every connection of a socket it hands to its WebSocket
// side, so no signal of the socket's can be counted on for that.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QTcpSocket* socket, ControlListener* listener)
        : QObject(socket)
        , m_socket(socket)
        , m_listener(listener)
    {
    }
    ~PlaceKeeper() override
    {
        if (m_listener) m_listener->release(m_socket);
    }

private:
    QTcpSocket* m_socket;
    QPointer<ControlListener> m_listener;
};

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

// The sockets, children of this, go after it: their places with them.
ControlListener::~ControlListener() { m_places.clear(); }

bool ControlListener::start(const QHostAddress& address, quint16 port)
{
    if (m_accepts->listen(address, port) != PlayLogListener::Listen::Listening) return false;
    m_address = address;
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

void ControlListener::refuse(
    QTcpSocket* socket, int status, const QByteArray& code, const QByteArray& reason, const QByteArray& origin)
{
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    const QJsonObject error { { "error", QString::fromUtf8(reason) }, { "code", QString::fromUtf8(code) } };
    const QByteArray body = QJsonDocument(error).toJson(QJsonDocument::Compact);
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    if (status == 401) reply += "WWW-Authenticate: Bearer\r\n";
    // An allowed web page may read why it was refused.
    if (!origin.isEmpty()) reply += "Access-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n";
    reply += "Content-Type: application/json\r\nCache-Control: no-store\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
    // A client that takes nothing keeps its place no longer.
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

bool ControlListener::makeRoom(const QHostAddress* peer)
{
    QTcpSocket* oldest = nullptr;
    quint64 oldestOrder = 0;
    for (auto place = m_places.cbegin(); place != m_places.cend(); ++place) {
        if (place->headWhole || place->handed || (peer && place->peer != *peer)) continue;
        if (!oldest || place->order < oldestOrder) {
            oldest = place.key();
            oldestOrder = place->order;
        }
    }
    if (!oldest) return false;
    ++m_madeRoom;
    release(oldest);
    oldest->abort();
    oldest->deleteLater();
    return true;
}

void ControlListener::take(qintptr handle, const QHostAddress& peer)
{
    // Turned away before anything is made for it: a flood costs a close each.
    const bool room = m_rates.take(peer, m_clock.elapsed())
        && (m_perAddress.value(peer) < MostPerAddress || makeRoom(&peer))
        && (m_places.size() < MostConnections || makeRoom(nullptr));
    if (!room) {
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
    m_places.insert(socket, { peer, ++m_arrivals });
    ++m_perAddress[peer];
    new PlaceKeeper(socket, this);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        release(socket);
        socket->deleteLater();
    });
    socket->setReadBufferSize(RequestHead::MostHeadBytes + RequestHead::MostBodyBytes + 1);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { look(socket); });
    QTimer::singleShot(m_headDeadlineMs, socket, [this, socket] {
        const auto place = m_places.constFind(socket);
        if (place != m_places.cend() && !place->headWhole)
            turnAway(socket, 408, "request-timeout", "the request head did not come in time");
    });
    QTimer::singleShot(m_deadlineMs, socket, [this, socket] {
        const auto place = m_places.constFind(socket);
        if (place != m_places.cend() && !place->handed)
            turnAway(socket, 408, "request-timeout", "the request did not come in time");
    });
}

void ControlListener::release(QTcpSocket* socket)
{
    const auto place = m_places.find(socket);
    if (place == m_places.end()) return;
    const auto count = m_perAddress.find(place->peer);
    if (count != m_perAddress.end() && --*count <= 0) m_perAddress.erase(count);
    m_places.erase(place);
}

void ControlListener::turnAway(
    QTcpSocket* socket, int status, const QByteArray& code, const QByteArray& reason, const QByteArray& origin)
{
    emit refused(m_places.value(socket).peer, status, reason);
    refuse(socket, status, code, reason, origin);
}

QByteArray ControlListener::tokenOf(const RequestHead& head) const
{
    const QByteArray token = bearer(head.value("authorization"));
    if (!token.isEmpty() || !head.wantsWebSocket()) return token;
    // A browser cannot set a header on its WebSocket: it offers the token as a subprotocol.
    for (const auto& [name, value] : head.headers) {
        if (name != "sec-websocket-protocol") continue;
        for (const QByteArray& offered : value.split(',')) {
            const QByteArray protocol = offered.trimmed();
            if (protocol.startsWith(TokenProtocol)) return protocol.mid(TokenProtocol.size());
        }
    }
    return {};
}

void ControlListener::look(QTcpSocket* socket)
{
    const RequestHead head = RequestHead::parse(socket->peek(socket->bytesAvailable()));
    const auto place = m_places.find(socket);
    if (place == m_places.end()) return;
    if (head.headBytes > 0) place->headWhole = true;
    switch (head.state) {
    case RequestHead::State::Incomplete: return;
    case RequestHead::State::Malformed: return turnAway(socket, 400, "malformed-request", "malformed request");
    case RequestHead::State::HeadTooLarge:
        return turnAway(socket, 431, "head-too-large", "request head too large");
    case RequestHead::State::BodyTooLarge:
        return turnAway(socket, 413, "body-too-large", "request body too large");
    case RequestHead::State::LengthRequired:
        return turnAway(socket, 411, "length-required", "a body needs its length");
    case RequestHead::State::Complete: break;
    }
    if (!m_callers.hostAllowed(head.value("host"), m_address))
        return turnAway(socket, 421, "host-refused", "the Host is not this API's");
    if (!m_callers.originAllowed(head.value("origin")))
        return turnAway(socket, 403, "origin-refused", "requests from this origin are not allowed");
    if (head.wantsWebSocket() && head.path() != ControlServer::EventsPath)
        return turnAway(socket, 404, "no-websocket", "no WebSocket here");
    // One request a connection: the server never reads past it unguarded.
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (socket->bytesAvailable() > head.headBytes + head.bodyBytes)
        return turnAway(socket, 400, "one-request-per-connection", "one request per connection");
    // A browser asks an allowed page's leave before the request itself, and
    // without the token: the server answers it, and does nothing for it.
    const QByteArray origin = head.value("origin");
    if (head.method == "OPTIONS" && !origin.isEmpty() && !head.value("access-control-request-method").isEmpty())
        return handOver(socket);
    QPointer<QTcpSocket> waiting(socket);
    const bool webSocket = head.wantsWebSocket();
    m_gate.check(m_places.value(socket).peer, tokenOf(head), socket, [this, waiting, origin, webSocket](bool admitted) {
        if (!waiting) return;
        if (!admitted) return turnAway(waiting, 401, "token-refused", "missing or wrong token", origin);
        handOver(waiting, webSocket);
    });
}

void ControlListener::handOver(QTcpSocket* socket, bool webSocket)
{
    const auto place = m_places.find(socket);
    if (place == m_places.end()) return;
    place->handed = true;
    // From here the server owns the socket and its end: this only follows it.
    QObject::disconnect(socket, nullptr, this, nullptr);
    QPointer<QTcpSocket> handed(socket);
    if (webSocket) {
        // The handshake is read from the socket's own bytes, still unread.
        emit webSocketOffered(socket);
        if (handed) followEnd(handed);
        return;
    }
    addPendingConnection(socket);
    emit newConnection();
    // Taking a connection turns Qt's own accepting on again: the bounded listener alone takes them.
    pauseAccepting();
    // The server reads what is there already only when told.
    emit socket->readyRead();
    // Followed only now: a WebSocket's handshake drops what was connected before.
    if (handed) followEnd(handed);
}

void ControlListener::followEnd(QTcpSocket* socket)
{
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        release(socket);
        return;
    }
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { release(socket); });
}
