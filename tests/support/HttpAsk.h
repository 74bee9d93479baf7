#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// HTTP/1.1 requests to a service on this machine over a plain socket,
// serving events until the reply has come whole (the service closes the
// connection) or the time-out has passed. Status 0: no reply.
struct HttpReply {
    int status = 0;
    QByteArray head;
    QByteArray body;
    qint64 tookMs = 0;
};

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The request's bytes as they go on the wire; `token` is sent as a bearer token unless empty.
QByteArray httpRequest(const QByteArray& method, const QByteArray& path, const QByteArray& token = {},
    const QByteArray& body = {}, const HttpHeaders& headers = {});

// Sends `bytes` as they are, from the loopback address `from`, and returns what came back.
HttpReply rawHttp(quint16 port, const QByteArray& bytes, int timeoutMs = 5000, const QString& from = "127.0.0.1");
