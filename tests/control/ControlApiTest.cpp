// The control API over real sockets: its answers and what it asks of the
// program, the token and its slowing, and the bounds that keep a hostile or
// broken client from holding the program.
#include "FakeProgram.h"
#include "control/ControlListener.h"
#include "control/EventStream.h"
#include "control/TokenGate.h"
#include "support/HttpAsk.h"
#include "support/ServeUntil.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>
#include <gtest/gtest.h>

namespace {

QJsonObject object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

HttpReply get(quint16 port, const QByteArray& path, const QString& from = "127.0.0.1")
{
    return rawHttp(port, httpRequest("GET", path, FakeApi::Token), 5000, from);
}

HttpReply post(quint16 port, const QByteArray& path, const QByteArray& body = {})
{
    return rawHttp(port, httpRequest("POST", path, FakeApi::Token, body));
}

}

TEST(ControlApi, NeedsATokenToStart)
{
    FakeProgram program;
    ControlApi api(program, [] { return QString(); });
    ControlSettings settings;
    settings.ControlApi = 1;
    settings.ControlAddress = "127.0.0.1";
    EXPECT_EQ(api.start(settings), ControlApi::Start::NoToken);
    settings.ControlApi = 0;
    settings.ControlToken = SecretCode::hashText("x");
    EXPECT_EQ(api.start(settings), ControlApi::Start::Off);
}

TEST(ControlApi, AnswersItsPathsAndRunsActionsFromTheEventLoop)
{
    FakeApi fake;
    ASSERT_EQ(fake.started, ControlApi::Start::Listening);
    fake.api.setAlertsSource([] { return QJsonArray { QJsonObject { { "kind", "silence" } } }; });

    const HttpReply status = get(fake.port(), "/api/v1/status");
    ASSERT_EQ(status.status, 200) << status.head.toStdString();
    EXPECT_TRUE(status.head.contains("Content-Type: application/json"));
    EXPECT_EQ(object(status.body)["alerts"].toArray().size(), 1);
    EXPECT_FALSE(object(status.body)["version"].toString().isEmpty());
    EXPECT_EQ(get(fake.port(), "/api/v1/schedule").status, 200);
    EXPECT_EQ(object(get(fake.port(), "/api/v1/health").body)["ok"], true);
    fake.program.composing = false;
    EXPECT_EQ(get(fake.port(), "/api/v1/health").status, 503);

    const HttpReply next = post(fake.port(), "/api/v1/next");
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(object(next.body)["asked"], 1) << "answered with the status after the action";
    EXPECT_EQ(post(fake.port(), "/api/v1/news", R"({"line":2,"text":"Hello"})").status, 200);
    EXPECT_EQ(fake.program.bodies.last()["text"], "Hello");

    fake.program.outcome = { ControlProgram::Outcome::Refused, "Not while a spot ad plays" };
    const HttpReply refused = post(fake.port(), "/api/v1/next");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(object(refused.body)["error"], "Not while a spot ad plays");
    EXPECT_FALSE(object(refused.body).contains("code"));
    // A refusal a client must tell apart carries its stable code.
    fake.program.outcome = { ControlProgram::Outcome::Refused, "queue ran out", "queue-ran-out" };
    const HttpReply ranOut = post(fake.port(), "/api/v1/next");
    EXPECT_EQ(ranOut.status, 409);
    EXPECT_EQ(object(ranOut.body)["code"], "queue-ran-out");
    EXPECT_EQ(object(ranOut.body)["error"], "queue ran out");
    fake.program.outcome = { ControlProgram::Outcome::Malformed, "line takes 1-4" };
    EXPECT_EQ(post(fake.port(), "/api/v1/news", R"({"line":9})").status, 400);
    fake.program.outcome = { ControlProgram::Outcome::Missing, "The ads folder has no file x.mp4" };
    const HttpReply missing = post(fake.port(), "/api/v1/news", R"({"line":1})");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(object(missing.body)["error"], "The ads folder has no file x.mp4");
    fake.program.outcome = {};

    const struct {
        QByteArray request;
        int status;
    } others[] = {
        { httpRequest("POST", "/api/v1/next", FakeApi::Token, "[1, 2"), 400 },
        { httpRequest("POST", "/api/v1/next", FakeApi::Token, "[1]"), 400 },
        { httpRequest("POST", "/api/v1/launch", FakeApi::Token), 404 },
        { httpRequest("GET", "/api/v1/nothing", FakeApi::Token), 404 },
        { httpRequest("GET", "/index.html", FakeApi::Token), 404 },
        { httpRequest("DELETE", "/api/v1/status", FakeApi::Token), 404 },
    };
    for (const auto& other : others)
        EXPECT_EQ(rawHttp(fake.port(), other.request).status, other.status) << other.request.toStdString();
    EXPECT_EQ(fake.program.asked, QStringList({ "next", "news", "next", "next", "news", "news" }));
}

// A missing, wrong or other kind of credential is refused; the same wrong
// token costs one slow check, however often it comes.
TEST(ControlApi, RefusesWrongTokens)
{
    FakeApi fake;
    const struct {
        HttpHeaders headers;
        const char* what;
    } refused[] = {
        { {}, "no token" },
        { { { "Authorization", "Bearer wrong-token" } }, "a wrong token" },
        { { { "Authorization", "Basic cmlnaHQtdG9rZW4=" } }, "another scheme" },
        { { { "Authorization", "Bearer right-tokenX" } }, "a longer token" },
    };
    for (const auto& ask : refused) {
        const HttpReply reply
            = rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", {}, {}, ask.headers), 5000, "127.0.0.2");
        EXPECT_EQ(reply.status, 401) << ask.what;
        EXPECT_TRUE(reply.head.contains("WWW-Authenticate: Bearer")) << ask.what;
    }
    const int checks = fake.api.gate().freshChecks();
    EXPECT_EQ(rawHttp(fake.port(), httpRequest("GET", "/api/v1/status", "wrong-token"), 5000, "127.0.0.2").status, 401);
    EXPECT_EQ(fake.api.gate().freshChecks(), checks) << "a token refused before is not checked again";

    // Another address is not slowed by that one; the right token is checked once.
    EXPECT_EQ(get(fake.port(), "/api/v1/status").status, 200);
    const int rightChecks = fake.api.gate().freshChecks();
    const HttpReply again = get(fake.port(), "/api/v1/status");
    EXPECT_EQ(again.status, 200);
    EXPECT_LT(again.tookMs, 100);
    EXPECT_EQ(fake.api.gate().freshChecks(), rightChecks);
}

// Bodies and heads past their bounds, a second request on a connection and a
// request that stops halfway are refused by the listener; the API answers on.
TEST(ControlApi, RefusesWhatPassesItsBounds)
{
    FakeApi fake;
    QByteArray manyHeaders = "GET /api/v1/status HTTP/1.1\r\nAuthorization: Bearer right-token\r\n";
    for (int i = 0; i < 40; ++i)
        manyHeaders += "X-Header-" + QByteArray::number(i) + ": x\r\n";
    const QByteArray status = httpRequest("GET", "/api/v1/status", FakeApi::Token);
    const struct {
        QByteArray bytes;
        int status;
        const char* what;
    } cases[] = {
        { httpRequest("POST", "/api/v1/next", FakeApi::Token, QByteArray(1 << 20, 'x')), 413, "a 1 MB body" },
        { manyHeaders + "\r\n", 431, "forty headers" },
        { "GET /api/v1/status HTTP/1.1\r\n" + QByteArray(9000, 'a') + "\r\n\r\n", 431, "a long head" },
        { status + status, 400, "two requests on one connection" },
        { "GET /api/v1/status HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400, "two lengths" },
        { "POST /api/v1/next HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411, "a chunked body" },
        { "GARBAGE\r\n\r\n", 400, "no request line" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawHttp(fake.port(), c.bytes).status, c.status) << c.what;
    EXPECT_TRUE(fake.program.asked.isEmpty());

    fake.api.listener().setRequestDeadlineMs(300);
    const HttpReply cut = rawHttp(fake.port(), "GET /api/v1/status HTTP/1.1\r\nAuthori");
    EXPECT_EQ(cut.status, 408) << "a request cut in the middle";
    EXPECT_EQ(get(fake.port(), "/api/v1/status").status, 200);
}

// Two hundred connections from one address that send nothing: a few are
// held, the rest closed, and another address is still answered.
TEST(ControlApi, HoldsAFewConnectionsOfAnAddress)
{
    FakeApi fake;
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 200; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->bind(QHostAddress("127.0.0.3"));
        flood.back()->connectToHost(QHostAddress::LocalHost, fake.port());
    }
    fake.api.listener().setRequestDeadlineMs(60000);
    fake.api.listener().setHeadDeadlineMs(60000);
    // Those the system's queue had no room for come again later, seconds apart;
    // a newcomer takes the place of the oldest of its address's.
    const auto gone = [&] { return fake.api.listener().turnedAway() + fake.api.listener().madeRoom(); };
    ASSERT_TRUE(serveUntil([&] { return gone() >= 100; }, 20000)) << gone();
    EXPECT_EQ(fake.api.listener().connections(), ControlListener::MostPerAddress);
    EXPECT_EQ(get(fake.port(), "/api/v1/status").status, 200);
}

// The events go to every client that reads; one that does not is dropped
// once its backlog passes the bound, and the rest go on.
TEST(ControlApi, EventsReachReadersAndDropClientsThatDoNotRead)
{
    FakeApi fake;
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + FakeApi::Token);
    QWebSocket reader;
    QStringList heard;
    QObject::connect(&reader, &QWebSocket::textMessageReceived, [&](const QString& text) { heard << text; });
    reader.open(request);
    ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 1; }, 5000));

    QWebSocket stranger;
    stranger.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    serveUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }, 5000);
    EXPECT_EQ(fake.api.events().clients(), 1) << "no token, no events";

    fake.api.publishAlert({ { "kind", "silence" } }, true);
    fake.api.publishAlert({ { "kind", "silence" } }, false);
    ASSERT_TRUE(serveUntil([&] { return heard.size() == 2; }, 5000));
    EXPECT_TRUE(heard[0].contains("\"event\":\"alert-start\"") && heard[0].contains("silence")) << heard[0].toStdString();
    EXPECT_TRUE(heard[1].contains("\"event\":\"alert-end\""));
    heard.clear();

    // A client that completes its handshake and then never reads again.
    QTcpSocket sleeper;
    sleeper.setReadBufferSize(1);
    sleeper.connectToHost(QHostAddress::LocalHost, fake.port());
    ASSERT_TRUE(sleeper.waitForConnected(5000));
    sleeper.write("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                  "Authorization: Bearer right-token\r\n\r\n");
    ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 2; }, 5000));

    sleeper.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);

    // Batches the reader keeps up with, until the sleeper's backlog passes the bound.
    const QString filler(4096, u'x');
    int sent = 0;
    while (fake.api.events().dropped() == 0 && sent < 20000) {
        for (int i = 0; i < 40; ++i, ++sent)
            fake.api.events().publish("entry-start", { { "file", QString::number(sent) + filler } });
        ASSERT_TRUE(serveUntil([&] { return heard.size() == sent; }, 10000)) << heard.size() << " of " << sent;
    }
    EXPECT_EQ(fake.api.events().dropped(), 1);
    EXPECT_EQ(fake.api.events().clients(), 1);
    EXPECT_TRUE(heard.first().contains("\"event\":\"entry-start\""));
}
