// The control API's listener over real sockets: connections that hold places
// without sending a whole request give way to the right client; every place
// comes back when its connection ends, the events socket's too; only this
// machine's names are answered, and no foreign web page; a browser's events
// socket carries its token as a subprotocol.
#include "control/ControlListener.h"

#include "FakeProgram.h"
#include "control/EventStream.h"
#include "support/HttpAsk.h"
#include "support/LoopbackClient.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QJsonObject object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Eight connections from each of 127.0.0.2 to 127.0.0.9 that never send a
// whole request: silent, or sending a byte of a request every half second.
// One the API closes is opened again at once. On a thread of its own.
class Besiegers {
public:
    Besiegers(quint16 port, bool trickle)
        : m_thread([this, port, trickle] { run(port, trickle); })
    {
    }
    ~Besiegers()
    {
        m_stop = true;
        m_thread.join();
    }
    int open() const { return m_open; }

private:
    void run(quint16 port, bool trickle)
    {
        static const QByteArray request = httpRequest("GET", "/api/v1/status", FakeApi::Token);
        struct Slot {
            std::string from;
            int fd = -1;
            qsizetype sent = 0;
        };
        std::vector<Slot> places;
        for (int address = 2; address <= 9; ++address)
            for (int i = 0; i < ControlListener::MostPerAddress; ++i)
                places.push_back({ "127.0.0." + std::to_string(address) });
        auto nextByte = std::chrono::steady_clock::now();
        while (!m_stop) {
            const bool byteDue = trickle && std::chrono::steady_clock::now() >= nextByte;
            if (byteDue) nextByte += std::chrono::milliseconds(500);
            int open = 0;
            for (Slot& slot : places) {
                if (slot.fd >= 0) {
                    char buffer[512];
                    const ssize_t n = ::recv(slot.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        ::close(slot.fd);
                        slot.fd = -1;
                    }
                }
                if (slot.fd < 0) {
                    slot.fd = loopbackClient(port, slot.from.c_str());
                    slot.sent = 0;
                }
                if (slot.fd >= 0 && byteDue && slot.sent < request.size() - 1)
                    ::send(slot.fd, request.constData() + slot.sent++, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                open += slot.fd >= 0;
            }
            m_open = open;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (const Slot& slot : places)
            if (slot.fd >= 0) ::close(slot.fd);
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_open = 0;
    std::thread m_thread;
};

// The right client asks `times` times from 127.0.0.1, within its address's rate: the answers.
int answeredOf(quint16 port, int times)
{
    int answered = 0;
    for (int i = 0; i < times; ++i) {
        answered += rawHttp(port, httpRequest("GET", "/api/v1/status", FakeApi::Token)).status == 200;
        serveUntil([] { return false; }, 1000 / ControlListener::AddressConnectionsPerSecond + 40);
    }
    return answered;
}

}

// 64 connections from 8 addresses that send nothing, or a byte every half
// second, come again whenever they are closed: the right client is answered
// every time, and none holds its place past the head's deadline.
TEST(ControlListener, ConnectionsWithoutAWholeHeadGiveWayToTheRightClient)
{
    for (const bool trickle : { false, true }) {
        FakeApi fake;
        ControlListener& listener = fake.api.listener();
        Besiegers besiegers(fake.port(), trickle);
        ASSERT_TRUE(
            serveUntil([&] { return listener.connections() == ControlListener::MostConnections; }, 10000))
            << listener.connections();
        EXPECT_EQ(answeredOf(fake.port(), 48), 48) << (trickle ? "slow heads" : "silent");
        EXPECT_GT(listener.madeRoom(), 0);
    }
}

// A head that trickles in is refused once its deadline has passed, however
// steadily it comes.
TEST(ControlListener, AHeadIsWholeWithinItsDeadline)
{
    FakeApi fake;
    QTcpSocket trickler;
    trickler.connectToHost(QHostAddress::LocalHost, fake.port());
    ASSERT_TRUE(trickler.waitForConnected(5000));
    const QByteArray request = httpRequest("GET", "/api/v1/status", FakeApi::Token);
    QElapsedTimer clock;
    clock.start();
    QByteArray reply;
    int sent = 0;
    serveUntil(
        [&] {
            reply += trickler.readAll();
            if (clock.elapsed() >= sent * 250 && sent < request.size() - 1)
                trickler.write(request.mid(sent++, 1));
            return trickler.state() == QAbstractSocket::UnconnectedState || reply.contains("}");
        },
        10000);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 408")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("\"code\":\"request-timeout\"")) << reply.toStdString();
    EXPECT_GE(clock.elapsed(), ControlListener::HeadDeadlineMs - 100);
    EXPECT_LT(clock.elapsed(), ControlListener::HeadDeadlineMs + 1000);
}

TEST(ControlListener, EveryPlaceComesBackWhenItsConnectionEnds)
{
    FakeApi fake;
    ControlListener& listener = fake.api.listener();
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + FakeApi::Token);
    int sessions = 0;
    for (int i = 0; i < 100; ++i) {
        QWebSocket client;
        client.open(request);
        const bool opened = serveUntil([&] { return fake.api.events().clients() == 1; }, 5000);
        sessions += opened;
        client.close();
        serveUntil([&] { return fake.api.events().clients() == 0 && listener.connections() == 0; }, 5000);
        // Within the address's rate of new connections.
        serveUntil([] { return false; }, 1000 / ControlListener::AddressConnectionsPerSecond);
        if (!opened) break;
    }
    EXPECT_EQ(sessions, 100);
    EXPECT_EQ(listener.connections(), 0);
    EXPECT_EQ(rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", FakeApi::Token)).status, 200);

    // Refused, answered or cut off: each gives its place back.
    EXPECT_EQ(rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", "wrong")).status, 401);
    EXPECT_EQ(rawHttp(fake.port(), "GARBAGE\r\n\r\n").status, 400);
    {
        QTcpSocket cut;
        cut.connectToHost(QHostAddress::LocalHost, fake.port());
        ASSERT_TRUE(serveUntil([&] { return listener.connections() == 1; }, 5000));
    }
    EXPECT_TRUE(serveUntil([&] { return listener.connections() == 0; }, 5000)) << listener.connections();
}

TEST(ControlListener, AnswersOnlyItsOwnNamesAndAllowedOrigins)
{
    FakeApi fake;
    fake.api.listener().setCallers(CallerCheck("studio.lan, Playout.Local", "https://panel.lan"));
    const QByteArray port = QByteArray::number(fake.port());
    const QByteArray auth = "Authorization: Bearer right-token\r\n";
    const struct {
        QByteArray headers;
        int status;
        const char* code;
    } cases[] = {
        { "Host: localhost:" + port + "\r\n", 200, "" },
        { "Host: 127.0.0.1:" + port + "\r\n", 200, "" },
        { "Host: LOCALHOST\r\n", 200, "" },
        { "Host: studio.lan:" + port + "\r\n", 200, "" },
        { "Host: playout.local\r\n", 200, "" },
        { "Host: evil.example:" + port + "\r\n", 421, "host-refused" },
        { "Host: 127.0.0.1.evil.example\r\n", 421, "host-refused" },
        { "Host: 10.0.0.1\r\n", 421, "host-refused" },
        { "", 421, "host-refused" },
        { "Host: localhost\r\nOrigin: https://panel.lan\r\n", 200, "" },
        { "Host: localhost\r\nOrigin: https://PANEL.lan/\r\n", 200, "" },
        { "Host: localhost\r\nOrigin: http://panel.lan\r\n", 403, "origin-refused" },
        { "Host: localhost\r\nOrigin: null\r\n", 403, "origin-refused" },
        { "Host: localhost\r\nOrigin: https://evil.example\r\n", 403, "origin-refused" },
    };
    for (const auto& c : cases) {
        const HttpReply reply
            = rawHttp(fake.port(), "GET /api/v1/status HTTP/1.1\r\n" + c.headers + auth + "\r\n");
        EXPECT_EQ(reply.status, c.status) << c.headers.toStdString();
        if (*c.code) {
            EXPECT_EQ(object(reply.body)["code"], c.code) << c.headers.toStdString();
            EXPECT_FALSE(object(reply.body)["error"].toString().isEmpty());
        }
    }
    // An allowed page's preflight needs no token, and does nothing; a refusal it may read.
    const HttpReply preflight = rawHttp(fake.port(),
        "OPTIONS /api/v1/next HTTP/1.1\r\nHost: localhost\r\nOrigin: https://panel.lan\r\n"
        "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: authorization\r\n\r\n");
    EXPECT_NE(preflight.status, 0);
    EXPECT_NE(preflight.status, 401);
    const HttpReply wrong = rawHttp(fake.port(),
        httpRequest("POST", "/api/v1/next", "wrong-token", {}, { { "Origin", "https://panel.lan" } }));
    EXPECT_EQ(wrong.status, 401);
    EXPECT_TRUE(wrong.head.contains("Access-Control-Allow-Origin: https://panel.lan")) << wrong.head.toStdString();
    const HttpReply plain = rawHttp(fake.port(), httpRequest("POST", "/api/v1/next", "wrong-token"));
    EXPECT_FALSE(plain.head.contains("Access-Control-Allow-Origin")) << plain.head.toStdString();

    // With no origin allowed, a browser's request is refused before its token is looked at.
    fake.api.listener().setCallers(CallerCheck());
    EXPECT_EQ(
        rawHttp(fake.port(),
            httpRequest("GET", "/api/v1/status", FakeApi::Token, {}, { { "Origin", "https://panel.lan" } }))
            .status,
        403);
    EXPECT_EQ(fake.program.asked.size(), 0);
}

// A browser cannot set a header on its WebSocket: its token comes as the
// subprotocol "bearer.<token>", and never in the address.
TEST(ControlListener, TakesTheEventsTokenAsASubprotocol)
{
    FakeApi fake;
    const auto handshake = [&](const QByteArray& target, const QByteArray& protocol) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, fake.port());
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write("GET " + target
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
              "Sec-WebSocket-Protocol: "
            + protocol + "\r\n\r\n");
        QByteArray reply;
        serveUntil(
            [&] {
                reply += socket.readAll();
                return reply.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
        const int clients = fake.api.events().clients();
        socket.abort();
        serveUntil([&] { return fake.api.events().clients() == 0; }, 5000);
        return std::make_pair(reply.left(reply.indexOf("\r\n\r\n")), clients);
    };
    const auto accepted = handshake("/api/v1/events", "pellior.events, bearer.right-token");
    EXPECT_EQ(accepted.first.left(accepted.first.indexOf("\r\n")), "HTTP/1.1 101 Switching Protocols");
    // A browser keeps the socket only when the answer names a subprotocol it offered.
    EXPECT_TRUE(accepted.first.toLower().contains("sec-websocket-protocol: pellior.events")) << accepted.first.toStdString();
    EXPECT_EQ(accepted.second, 1);
    const auto wrong = handshake("/api/v1/events", "bearer.wrong-token");
    EXPECT_TRUE(wrong.first.startsWith("HTTP/1.1 401")) << wrong.first.toStdString();
    const auto inAddress = handshake("/api/v1/events?token=right-token", "pellior.events");
    EXPECT_TRUE(inAddress.first.startsWith("HTTP/1.1 401")) << inAddress.first.toStdString();
    EXPECT_EQ(inAddress.second, 0);
}
