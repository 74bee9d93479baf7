/*
 * Passes one stream of bytes on to HTTP viewers. accept() puts a new connection in m_waiting,
 * readRequest() moves it to m_viewers once its GET request is whole, and send() writes each chunk
 * to the sockets there, timing how long their backlogs last. A socket is in at most one of the two
 * lists, and its disconnected signal takes it out and deletes it later. Since abort() raises that
 * signal at once, a loop over the viewers must not call it.
 */
#include "OutputStreamServer.h"

#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
// About two seconds of a busy 1080p stream: a viewer further behind is dropped at once.
constexpr qint64 BacklogLimit = 4 * 1024 * 1024;
constexpr qint64 RequestLimit = 8 * 1024;
// What the system holds of the stream on its way to a viewer: kept small, so
// that a viewer that stops reading is seen behind within a moment.
constexpr int SendBufferBytes = 256 * 1024;

// One source for the whole process, shared by all servers and built on first use.
OutputStreamServer::AddressSource& addressSource()
{
    static OutputStreamServer::AddressSource source;
    return source;
}
}

void OutputStreamServer::setAddressSource(AddressSource source) { addressSource() = std::move(source); }

QHostAddress OutputStreamServer::listenAddress()
{
    // The source is asked anew at each call, so a changed answer counts from the next listen() and
    // does not move a server that already listens.
    return addressSource() ? addressSource()() : QHostAddress(QHostAddress::LocalHost);
}

OutputStreamServer::OutputStreamServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_clock.start();
    connect(m_server, &QTcpServer::newConnection, this, &OutputStreamServer::accept);
}

OutputStreamServer::~OutputStreamServer() { m_server->close(); }

void OutputStreamServer::listen(quint16 port) { listen(port, listenAddress()); }

void OutputStreamServer::listen(quint16 port, const QHostAddress& address)
{
    if (!m_server->listen(address, port))
        raiseError(Err::AddressInUse,
            QStringLiteral("The stream server cannot listen on port ") + QString::number(port)
                + QStringLiteral(": ") + m_server->errorString());
    // The port is read back from the server, because a request for port 0 leaves the choice to the
    // system.
    qCInfo(logPlatform) << "stream server on" << address.toString() << "port" << m_server->serverPort();
}

quint16 OutputStreamServer::port() const { return m_server->serverPort(); }

QHostAddress OutputStreamServer::address() const { return m_server->serverAddress(); }

int OutputStreamServer::fromPeer(const QHostAddress& peer) const
{
    const auto same = [&](QTcpSocket* socket) { return socket->peerAddress() == peer; };
    return int(std::count_if(m_waiting.begin(), m_waiting.end(), same)
        + std::count_if(m_viewers.begin(), m_viewers.end(), [&](const Viewer& v) { return same(v.socket); }));
}

// Harmless for a socket in neither list. It closes nothing: that stays with the caller.
void OutputStreamServer::forget(QTcpSocket* socket)
{
    m_waiting.removeOne(socket);
    m_viewers.removeIf([socket](const Viewer& v) { return v.socket == socket; });
}

void OutputStreamServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // The new socket is in neither list yet, so with MostPerPeer at 4 the fifth connection of
        // an address is refused. Its disconnected signal is not connected at this point, hence the
        // deleteLater() by hand.
        if (fromPeer(socket->peerAddress()) >= MostPerPeer) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The list is in order of arrival, so the first has waited longest. Its own disconnected
        // handler deletes it.
        if (m_waiting.size() >= WaitingLimit) m_waiting.takeFirst()->abort();
        m_waiting.append(socket);
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, SendBufferBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            socket->deleteLater();
        });
        // A connection that does not finish its request soon is let go.
        QTimer::singleShot(RequestTimeoutMs, socket, [this, socket] {
            // The socket is the timer's context, so the timer dies with it. One that became a
            // viewer has left m_waiting and is spared.
            if (m_waiting.contains(socket)) socket->abort();
        });
    }
}

void OutputStreamServer::readRequest(QTcpSocket* socket)
{
    if (!m_waiting.contains(socket)) {
        socket->readAll(); // a viewer has nothing more to say
        return;
    }
    if (socket->bytesAvailable() > RequestLimit) {
        socket->abort();
        return;
    }
    // Only peeked at: a request that comes in pieces stays in the socket's buffer and is looked at
    // whole when the next piece arrives.
    const QByteArray request = socket->peek(RequestLimit);
    // A blank line ends the request, with bare line feeds accepted too.
    if (!request.contains("\r\n\r\n") && !request.contains("\n\n")) return;
    socket->readAll();
    m_waiting.removeOne(socket);
    if (!request.startsWith("GET ")) {
        socket->write("HTTP/1.0 405 Method Not Allowed\r\nConnection: close\r\n\r\n");
        // Closes only after the answer is written, where abort() would throw it away.
        socket->disconnectFromHost();
        return;
    }
    // The order matters: placeForNewcomer() drops a viewer, so it may run only when all places are
    // taken.
    if (m_viewers.size() >= ClientLimit && !placeForNewcomer()) {
        socket->write("HTTP/1.0 503 Service Unavailable\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: video/mp2t\r\nCache-Control: no-cache\r\nConnection: "
                  "close\r\n\r\n");
    m_viewers.append({ socket, -1 });
}

bool OutputStreamServer::placeForNewcomer()
{
    const qint64 now = m_clock.elapsed();
    auto furthest = m_viewers.end();
    // Finds the earliest behindSinceMs among those at least BehindMs old. At 10000, viewers behind
    // since 9600, 9200 and 8900 have 400, 800 and 1100 ms: the first is too recent and the last
    // one goes.
    for (auto v = m_viewers.begin(); v != m_viewers.end(); ++v)
        if (v->behindSinceMs >= 0 && now - v->behindSinceMs >= BehindMs
            && (furthest == m_viewers.end() || v->behindSinceMs < furthest->behindSinceMs))
            furthest = v;
    if (furthest == m_viewers.end()) return false;
    QTcpSocket* leaving = furthest->socket;
    // Erased before abort(), whose disconnected handler calls forget() and would otherwise change
    // the list under the iterator.
    m_viewers.erase(furthest);
    qCInfo(logPlatform) << "stream viewer behind, its place given to a newcomer:"
                        << leaving->peerAddress().toString();
    leaving->abort();
    return true;
}

void OutputStreamServer::send(const QByteArray& bytes)
{
    const qint64 now = m_clock.elapsed();
    QList<QTcpSocket*> slow;
    for (Viewer& viewer : m_viewers) {
        // Counts what the socket object still holds, not what the system's send buffer has already
        // taken.
        const qint64 backlog = viewer.socket->bytesToWrite();
        if (backlog == 0)
            viewer.behindSinceMs = -1;
        else if (viewer.behindSinceMs < 0)
            viewer.behindSinceMs = now;
        // Only a backlog seen at zero resets the time, a shrinking one does not. Behind since 1000
        // and still not empty at 3000 makes 2000 ms, which is SlowMs, so the viewer goes.
        if (backlog > BacklogLimit || (viewer.behindSinceMs >= 0 && now - viewer.behindSinceMs >= SlowMs))
            slow << viewer.socket;
        else
            viewer.socket->write(bytes);
    }
    // Dropped after the loop above, since forget() removes entries from the list it walks.
    for (QTcpSocket* socket : slow) {
        qCInfo(logPlatform) << "stream viewer too slow, dropped:" << socket->peerAddress().toString();
        forget(socket);
        socket->abort();
    }
}
