#include "EventStream.h"

#include "ControlLog.h"
#include "platform/ErrorTrap.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

EventStream::EventStream(std::function<QJsonObject()> status, QObject* parent)
    : QObject(parent)
    , m_status(std::move(status))
    , m_tick(new QTimer(this))
{
    m_tick->setInterval(StatusEveryMs);
    ErrorTrap::connect(
        m_tick, &QTimer::timeout, this, QStringLiteral("Error in the control API events CAPE"), [this] { tmrStatus_Timer(); });
}

EventStream::~EventStream()
{
    for (QWebSocket* client : std::as_const(m_clients))
        delete client;
}

void EventStream::take(std::unique_ptr<QWebSocket> client)
{
    if (m_clients.size() >= MostClients) {
        client->abort();
        return;
    }
    QWebSocket* socket = client.release();
    socket->setParent(this);
    socket->setMaxAllowedIncomingFrameSize(1024);
    socket->setMaxAllowedIncomingMessageSize(1024);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket] { drop(socket); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] { drop(socket); });
    m_clients << socket;
    if (!m_tick->isActive()) m_tick->start();
    qCInfo(logControl).noquote() << "events client from" << socket->peerAddress().toString();
}

void EventStream::drop(QWebSocket* client)
{
    if (!m_clients.removeOne(client)) return;
    client->abort();
    client->deleteLater();
    if (m_clients.isEmpty()) m_tick->stop();
}

void EventStream::publish(const QString& type, const QJsonObject& fields)
{
    if (m_clients.isEmpty()) return;
    QJsonObject message = fields;
    message.insert("event", type);
    message.insert("at", QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void EventStream::send(const QString& text)
{
    for (QWebSocket* client : QList<QWebSocket*>(m_clients)) {
        if (client->bytesToWrite() > MostWaitingBytes) {
            ++m_dropped;
            qCInfo(logControl).noquote() << "events client from" << client->peerAddress().toString()
                                         << "dropped: it does not read";
            drop(client);
            continue;
        }
        client->sendTextMessage(text);
        // Out now, not once the event loop has come round: the thread may be busy on air.
        client->flush();
    }
}

void EventStream::tmrStatus_Timer() { publish(QStringLiteral("status"), QJsonObject { { "status", m_status() } }); }
