/*
 * Listens on a free local port and gathers each connection's bytes until a whole request is there.
 * take() then adds it to `requests`, picks the status and answers after the set delay. All of it
 * runs from signals and timers, so the test must keep the event loop going.
 */
#include "WebhookListener.h"

#include <QTcpSocket>
#include <QTimer>

WebhookListener::WebhookListener(QList<int> statuses)
    : m_statuses(std::move(statuses))
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
        }
    });
}

QByteArray WebhookListener::url(const QByteArray& path) const
{
    return "http://127.0.0.1:" + QByteArray::number(serverPort()) + path;
}

// One request a connection, answered once its body is all there.
void WebhookListener::take(QTcpSocket* socket)
{
    // A request may come in several pieces; the socket itself carries what has come so far from
    // one call to the next.
    QByteArray buffered = socket->property("buffered").toByteArray() + socket->readAll();
    socket->setProperty("buffered", buffered);
    const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    Request request;
    qsizetype length = 0;
    const QList<QByteArray> lines = buffered.left(headEnd).split('\n');
    request.path = lines.value(0).split(' ').value(1);
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name == "content-length") length = line.mid(colon + 1).trimmed().toLongLong();
        if (name == "content-type") request.contentType = line.mid(colon + 1).trimmed();
        if (name == "idempotency-key") request.idempotencyKey = line.mid(colon + 1).trimmed();
    }
    // The 4 is the blank line's own length: a head of 100 bytes and a body of 20 need 124.
    if (buffered.size() < headEnd + 4 + length) return;
    request.body = buffered.mid(headEnd + 4, length);
    request.at = QDateTime::currentDateTime();
    requests << request;
    socket->setProperty("buffered", QByteArray());
    // Taken when the request is complete, not when it is answered, so the statuses follow the
    // order of `requests`.
    const int status = m_statuses.isEmpty() ? 200 : m_statuses.takeFirst();
    // With the socket as its context the timer is dropped if the socket goes first.
    QTimer::singleShot(answerAfterMs, socket, [socket, status] {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    });
}
