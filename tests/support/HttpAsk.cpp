/*
 * Writes HTTP requests by hand and reads the answers from a bare socket, so a test controls each
 * byte sent. A reply that parses is also passed to recordAnswer() with the request that caused it.
 */
#include "HttpAsk.h"

#include "AnswerRecord.h"
#include "ServeUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

QByteArray httpRequest(const QByteArray& method, const QByteArray& path, const QByteArray& token,
    const QByteArray& body, const HttpHeaders& headers)
{
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: localhost\r\n";
    if (!token.isEmpty()) request += "Authorization: Bearer " + token + "\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    // A POST states its length even when the body is empty, as "Content-Length: 0".
    if (!body.isEmpty() || method == "POST") request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

HttpReply rawHttp(quint16 port, const QByteArray& bytes, int timeoutMs, const QString& from)
{
    HttpReply reply;
    QElapsedTimer took;
    took.start();
    QTcpSocket socket;
    socket.bind(QHostAddress(from));
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The time-out is applied to connecting and then again to the reply, so a call may take about
    // twice timeoutMs.
    if (!serveUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs)) return reply;
    socket.write(bytes);
    QByteArray received;
    serveUntil(
        [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    received += socket.readAll();
    reply.tookMs = took.elapsed();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (!received.startsWith("HTTP/1.") || end < 0) return reply;
    // In "HTTP/1.1 200 OK" the status begins at offset 9. A reply cut off by the time-out still
    // counts if its head is whole.
    reply.status = received.mid(9, 3).toInt();
    reply.head = received.left(end);
    reply.body = received.mid(end + 4);
    recordAnswer(bytes, reply.status, reply.head, reply.body);
    return reply;
}
