#pragma once

#include "LoopbackCertificate.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A web service on 127.0.0.1 at a free port for the tests: it keeps every
// request (its first line and its body) and answers each with `reply`, or
// with nothing at all while `silent` is set, or with `rawReply` as it stands
// (a redirect, see redirectTo) when that is set, or while `trickle` is set with a long reply
// of which one byte comes every 50 ms. Made an HTTP proxy, it keeps the
// requests sent through it. An HTTPS one serves with the loopback certificate.
class FakeHttpService : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QByteArray body;
    };

    enum class Scheme { Http, Https };

    explicit FakeHttpService(Scheme scheme = Scheme::Http)
        : m_scheme(scheme)
    {
        if (scheme == Scheme::Https) {
            auto* tls = new QSslServer(this);
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(LoopbackCertificate::Certificate));
            configuration.setPrivateKey(QSslKey(LoopbackCertificate::PrivateKey, QSsl::Rsa));
            tls->setSslConfiguration(configuration);
            m_server = tls;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Clients of this process trust the services' certificate.
    static void trustCertificate()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(QSslCertificate(LoopbackCertificate::Certificate));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    QString base() const
    {
        return QString::fromLatin1(m_scheme == Scheme::Https ? "https" : "http")
            + "://127.0.0.1:" + QString::number(m_server->serverPort());
    }
    quint16 port() const { return m_server->serverPort(); }
    // Every request is answered with a redirect to `location`.
    void redirectTo(const QString& location)
    {
        rawReply = "HTTP/1.1 307 Moved\r\nLocation: " + location.toLatin1()
            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    // Every request is answered with `compressed`, a gzip body, as it stands.
    void replyGzipped(const QByteArray& compressed)
    {
        rawReply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Encoding: gzip\r\n"
                   "Connection: close\r\nContent-Length: "
            + QByteArray::number(compressed.size()) + "\r\n\r\n" + compressed;
    }

    QList<Request> requests;
    QByteArray reply = "OK";
    QByteArray rawReply;
    bool silent = false;
    bool trickle = false;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const QByteArray head = buffer.left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < headerEnd + 4 + length) return;
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        requests.append({ first.value(0), first.value(1), buffer.mid(headerEnd + 4, length) });
        m_buffers.remove(socket);
        if (silent) return;
        if (!rawReply.isEmpty()) {
            socket->write(rawReply);
            socket->disconnectFromHost();
            return;
        }
        if (trickle) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\nOK");
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("."); });
            drip->start(50);
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
        socket->disconnectFromHost();
    }

    Scheme m_scheme;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
