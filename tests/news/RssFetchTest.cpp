/*
 * Checks the size bound of the feed fetch against a small HTTP server on loopback. Each case
 * starts a server with one body, calls get(), and runs events through serveUntil() until the
 * callback has filled an optional. Oversized bodies must fail early and without partial content,
 * whether the length is announced, unannounced or hidden by compression, while bodies within the
 * bound arrive whole.
 */
#include "news/RssFetch.h"

#include "support/Gzipped.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Serves one body on loopback, with or without its length in the header, after `headers`.
class BodyServer : public QObject {
public:
    BodyServer(QByteArray body, bool sayLength, QByteArray headers = {})
    {
        // Port 0 lets the system choose a free port, so url() is right only after listening.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, body, sayLength, headers] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, body, sayLength, headers] {
                if (!socket->readAll().contains("\r\n\r\n")) return;
                // Without a length, only the closing of the connection marks the end of the body,
                // so the client must count the bytes as they arrive.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n" + headers
                    + (sayLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                                 : QByteArray())
                    + "\r\n" + body);
                // Qt closes the socket only after the pending bytes are written.
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl("http://127.0.0.1:" + QString::number(m_server.serverPort()) + "/feed"); }

private:
    QTcpServer m_server;
};

}

TEST(RssFetch, AReplyOverTheLimitFailsAtOnceAndOneAtTheLimitIsRead)
{
    // One byte over, 300 KiB over and more than double: the bound must hold just past the edge and
    // far beyond it.
    for (const qint64 size :
        { RssFetch::MaxBytes + 1, RssFetch::MaxBytes + 300 * 1024, 2 * RssFetch::MaxBytes + 1 })
        for (const bool sayLength : { true, false }) {
            BodyServer server(QByteArray(size, 'x'), sayLength);
            RssFetch fetch;
            std::optional<RssFetch::Reply> got;
            fetch.get(server.url(), [&](const RssFetch::Reply& reply) { got = reply; });
            // Far sooner than the time-out of 30 s.
            ASSERT_TRUE(serveUntil([&] { return got.has_value(); }, 10000)) << size << " " << sayLength;
            EXPECT_FALSE(got->ok);
            EXPECT_EQ(got->error, "The feed is larger than 1 MB");
            EXPECT_TRUE(got->body.isEmpty());
        }
    // Exactly the limit, with no length announced, so the counting itself must let equality pass.
    BodyServer server(QByteArray(RssFetch::MaxBytes, 'y'), false);
    RssFetch fetch;
    std::optional<RssFetch::Reply> got;
    fetch.get(server.url(), [&](const RssFetch::Reply& reply) { got = reply; });
    ASSERT_TRUE(serveUntil([&] { return got.has_value(); }, 10000));
    EXPECT_TRUE(got->ok) << got->error.toStdString();
    EXPECT_EQ(got->body.size(), RssFetch::MaxBytes);
}

// A feed that unpacks past the bound fails at once, whether Qt's own check
// (hundreds of megabytes from a few hundred kilobytes) or the bound stops it;
// a compressed feed of the usual size is read.
TEST(RssFetch, ACompressedFeedPastTheBoundFailsAtOnce)
{
    const QByteArray gzip = "Content-Encoding: gzip\r\n";
    for (const qint64 megabytes : { 200, 1024, 2 }) {
        // 2 << 20 is 2,097,152 zero bytes. The announced length is that of the small packed body,
        // so it gives no warning.
        BodyServer server(gzippedZeros(megabytes << 20), true, gzip);
        RssFetch fetch;
        std::optional<RssFetch::Reply> got;
        QElapsedTimer clock;
        clock.start();
        fetch.get(server.url(), [&](const RssFetch::Reply& reply) { got = reply; });
        // The wait outlasts the 30 s time-out, so a fetch that ends only by timing out is caught
        // by the clock below.
        ASSERT_TRUE(serveUntil([&] { return got.has_value(); }, 31000)) << megabytes;
        EXPECT_LT(clock.elapsed(), 1000) << megabytes;
        EXPECT_FALSE(got->ok) << megabytes;
        // The wording depends on which check stops the feed, so only its presence is tested.
        EXPECT_FALSE(got->error.isEmpty()) << megabytes;
        EXPECT_TRUE(got->body.isEmpty()) << megabytes;
    }
    BodyServer server(gzipped("<rss/>"), true, gzip);
    RssFetch fetch;
    std::optional<RssFetch::Reply> got;
    fetch.get(server.url(), [&](const RssFetch::Reply& reply) { got = reply; });
    ASSERT_TRUE(serveUntil([&] { return got.has_value(); }, 10000));
    EXPECT_TRUE(got->ok) << got->error.toStdString();
    EXPECT_EQ(got->body, "<rss/>");
}
