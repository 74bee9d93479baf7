/*
 * Numbers events and sends each as one compact JSON text to the connected WebSockets. publish()
 * stamps the time and moves to the stream's thread if called from another; deliver() gives the
 * number, and send() writes to the clients, dropping those too far behind. The client list has no
 * lock, so take() belongs on the stream's thread too.
 */
#include "EventStream.h"

#include "ControlLog.h"
#include "platform/ErrorTrap.h"
#include "platform/Rfc3339.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QIODevice>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

namespace {

const char* const PeerPort = "controlPeerPort";
const char* const PeerAddress = "controlPeerAddress";

}

EventStream::EventStream(std::function<QJsonObject()> status, QObject* parent)
    : QObject(parent)
    , m_status(std::move(status))
    , m_tick(new QTimer(this))
{
    m_tick->setInterval(StatusEveryMs);
    // The API's thread shows no message: an error is logged.
    connect(m_tick, &QTimer::timeout, this, [this] { ErrorTrap::ignore(QStringLiteral("CAPE"), [this] { tmrStatus_Timer(); }); });
}

EventStream::~EventStream()
{
    // Left to the parent, the sockets would be deleted only after m_clients and the callbacks are
    // gone.
    for (QWebSocket* client : std::as_const(m_clients))
        delete client;
}

void EventStream::take(std::unique_ptr<QWebSocket> client)
{
    // Read while the connection stands and kept as properties, since drop() reports the pair after
    // abort().
    const QHostAddress peer = client->peerAddress();
    const quint16 port = client->peerPort();
    if (m_clients.size() >= MostClients) {
        client->abort();
        if (closed) closed(peer, port);
        return;
    }
    QWebSocket* socket = client.release();
    socket->setParent(this);
    socket->setProperty(PeerAddress, QVariant::fromValue(peer));
    socket->setProperty(PeerPort, port);
    socket->setMaxAllowedIncomingFrameSize(1024);
    socket->setMaxAllowedIncomingMessageSize(1024);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket] { drop(socket); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] { drop(socket); });
    // The pongs to a client's pings wait with the events: looked at after each read.
    if (QIODevice* connection = connectionOf ? connectionOf(peer, port) : nullptr)
        connect(connection, &QIODevice::readyRead, socket, [this, socket] { dropWhenBehind(socket); });
    m_clients << socket;
    m_clientCount = int(m_clients.size());
    if (!m_tick->isActive()) m_tick->start();
    qCInfo(logControl).noquote() << "events client from" << peer.toString();
}

void EventStream::drop(QWebSocket* client)
{
    // abort() can emit disconnected and come back here; the client is then no longer in the list,
    // so `closed` is called once for it.
    if (!m_clients.removeOne(client)) return;
    m_clientCount = int(m_clients.size());
    client->abort();
    // drop() can run inside a signal of this very socket, so it must outlive the call.
    client->deleteLater();
    if (closed) closed(client->property(PeerAddress).value<QHostAddress>(), quint16(client->property(PeerPort).toUInt()));
    if (m_clients.isEmpty()) m_tick->stop();
}

void EventStream::publish(const QString& type, const QJsonObject& fields)
{
    QJsonObject message = fields;
    message.insert("event", type);
    message.insert("at", rfc3339WithMs(QDateTime::currentDateTime()));
    // Numbers follow the order of arrival on the stream's thread, so `at` can run slightly
    // backwards between events from different threads.
    if (QThread::currentThread() == thread())
        deliver(std::move(message));
    else
        QMetaObject::invokeMethod(this, [this, message] { deliver(message); }, Qt::QueuedConnection);
}

void EventStream::deliver(QJsonObject message)
{
    // The number is used up even with no client listening: one that last saw 41 and next gets 45
    // knows it missed three.
    message.insert("seq", m_seq++);
    if (m_clients.isEmpty()) return;
    ErrorTrap::ignore(QStringLiteral("CAPE"),
        [&] { send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact))); });
}

bool EventStream::dropWhenBehind(QWebSocket* client)
{
    if (!m_clients.contains(client) || client->bytesToWrite() <= MostWaitingBytes) return false;
    ++m_dropped;
    qCInfo(logControl).noquote() << "events client from" << client->property(PeerAddress).value<QHostAddress>().toString()
                                 << "dropped: it does not read";
    drop(client);
    return true;
}

void EventStream::send(const QString& text)
{
    // A copy is walked because drop() takes clients out of m_clients.
    for (QWebSocket* client : QList<QWebSocket*>(m_clients)) {
        // The bound is checked before sending, so a message may carry a client past it; the next
        // send or read finds that.
        if (dropWhenBehind(client)) continue;
        client->sendTextMessage(text);
        client->flush();
    }
}

void EventStream::tmrStatus_Timer() { publish(QStringLiteral("status"), QJsonObject { { "status", m_status() } }); }
