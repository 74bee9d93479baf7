/*
 * Runs HlsUpload against a small HTTP server on loopback that lives in the same process. The
 * server gathers the bytes of each connection until a request is complete, then refuses it with a
 * 503 or records it and answers 201. The test publishes four files, lets the event loop run until
 * four count as uploaded, and compares the recorded requests with the order of publishing.
 */
#include "distribution/HlsUpload.h"

#include "support/ServeUntil.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// An ingest that takes PUTs on loopback, refusing the first try of each path it is told to.
class Ingest {
public:
    Ingest()
    {
        // Port 0 lets the system pick a free port, which port() reads back once the server
        // listens.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QStringList refuseOnce;
    QStringList taken; // "PUT <path> <type> <body>", in order
    int refused = 0;

private:
    // readyRead may bring just a part of a request, so the bytes wait in m_pending under their
    // socket. An early return leaves them there for the next call to complete.
    void read(QTcpSocket* socket)
    {
        QByteArray& in = m_pending[socket];
        in += socket->readAll();
        const qsizetype head = in.indexOf("\r\n\r\n");
        if (head < 0) return;
        const QList<QByteArray> lines = in.left(head).split('\n');
        qsizetype length = 0;
        QByteArray type;
        for (const QByteArray& line : lines) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
            // The name is matched in lower case, but the value is cut from the line as sent, so
            // its case survives; 13 is the length of "content-type:".
            if (lower.startsWith("content-type:")) type = line.trimmed().mid(13).trimmed();
        }
        // The 4 is the blank line after the headers; the body must have arrived in full before the
        // request counts.
        if (in.size() < head + 4 + length) return;
        const QList<QByteArray> request = lines[0].trimmed().split(' ');
        const QString path = QString::fromLatin1(request.value(1));
        const QByteArray body = in.mid(head + 4, length);
        in.remove(0, head + 4 + length);
        // Taking the path out of the list is what lets the second try through. A refused try goes
        // into the refused count and not into taken, so the order compared is that of accepted
        // files.
        if (refuseOnce.removeOne(path)) {
            ++refused;
            socket->write("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        taken << QString::fromLatin1(request.value(0)) + ' ' + path + ' ' + QString::fromLatin1(type) + ' '
                + QString::fromLatin1(body);
        socket->write("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n");
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

}

// Each file goes up as a PUT below the base, in the order written, a refused
// try tried again; an address that is not http(s) uploads nothing.
TEST(HlsUpload, PutsEveryFileInOrderAndTriesARefusedOneAgain)
{
    Ingest ingest;
    ingest.refuseOnce << "/live/ch1/540p_2.ts";
    HlsUpload upload(QUrl(QStringLiteral("http://127.0.0.1:%1/live/ch1").arg(ingest.port())));
    ASSERT_TRUE(upload.valid());
    upload.publish("540p_1.ts", "one");
    upload.publish("540p_2.ts", "two");
    upload.publish("540p.m3u8", "#EXTM3U");
    upload.publish("subs_2.vtt", "WEBVTT");
    ASSERT_TRUE(serveUntil([&] { return upload.uploaded() == 4; }, 15000)) << ingest.taken.join('|').toStdString();
    EXPECT_EQ(ingest.taken, QStringList({ "PUT /live/ch1/540p_1.ts video/mp2t one", "PUT /live/ch1/540p_2.ts video/mp2t two",
                                "PUT /live/ch1/540p.m3u8 application/vnd.apple.mpegurl #EXTM3U",
                                "PUT /live/ch1/subs_2.vtt text/vtt WEBVTT" }));
    EXPECT_EQ(ingest.refused, 1);
    EXPECT_EQ(upload.failed(), 0u);

    for (const char* address : { "ftp://127.0.0.1/x", "file:///tmp/x", "not an address" })
        EXPECT_FALSE(HlsUpload(QUrl(address)).valid()) << address;
}
