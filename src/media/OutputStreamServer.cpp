#include "OutputStreamServer.h"

#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// About two seconds of a busy 1080p stream: a client further behind is dropped.
constexpr qint64 BacklogLimit = 4 * 1024 * 1024;
constexpr qint64 RequestLimit = 8 * 1024;
constexpr int RequestTimeoutMs = 5000;
}

OutputStreamServer::OutputStreamServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &OutputStreamServer::accept);
}

OutputStreamServer::~OutputStreamServer() { m_server->close(); }

void OutputStreamServer::listen(quint16 port, const QHostAddress& address)
{
    if (!m_server->listen(address, port))
        raiseError(Err::AddressInUse,
            QStringLiteral("The stream server cannot listen on port ") + QString::number(port)
                + QStringLiteral(": ") + m_server->errorString());
    qCInfo(logPlatform) << "stream server on port" << m_server->serverPort();
}

quint16 OutputStreamServer::port() const { return m_server->serverPort(); }

void OutputStreamServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_waiting.size() + m_streaming.size() >= ClientLimit) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_waiting.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_waiting.removeOne(socket);
            m_streaming.removeOne(socket);
            socket->deleteLater();
        });
        // A client that never finishes its request is let go.
        QTimer::singleShot(RequestTimeoutMs, socket, [this, socket] {
            if (m_waiting.contains(socket)) socket->abort();
        });
    }
}

void OutputStreamServer::readRequest(QTcpSocket* socket)
{
    if (!m_waiting.contains(socket)) {
        socket->readAll(); // a streaming client has nothing more to say
        return;
    }
    if (socket->bytesAvailable() > RequestLimit) {
        socket->abort();
        return;
    }
    const QByteArray request = socket->peek(RequestLimit);
    if (!request.contains("\r\n\r\n") && !request.contains("\n\n")) return;
    socket->readAll();
    m_waiting.removeOne(socket);
    if (!request.startsWith("GET ")) {
        socket->write("HTTP/1.0 405 Method Not Allowed\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: video/mp2t\r\nCache-Control: no-cache\r\nConnection: "
                  "close\r\n\r\n");
    m_streaming.append(socket);
}

void OutputStreamServer::send(const QByteArray& bytes)
{
    const QList<QTcpSocket*> clients = m_streaming;
    for (QTcpSocket* socket : clients) {
        if (socket->bytesToWrite() > BacklogLimit) {
            qCInfo(logPlatform) << "stream client too slow, dropped:" << socket->peerAddress().toString();
            m_streaming.removeOne(socket);
            socket->abort();
            continue;
        }
        socket->write(bytes);
    }
}
