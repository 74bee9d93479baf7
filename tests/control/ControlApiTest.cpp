// The control API over real sockets: its answers and what it asks of the
// program, the token and its slowing, and the bounds that keep a hostile or
// broken client from holding the program.
#include "FakeProgram.h"
#include "control/ControlListener.h"
#include "control/EventStream.h"
#include "control/TokenGate.h"
#include "platform/Rfc3339.h"
#include "support/HttpAsk.h"
#include "support/LoopbackClient.h"
#include "support/ServeUntil.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

TEST(ControlApi, AnswersItsPathsAndRunsActionsOnTheProgramsThread)
{
    FakeApi fake;
    ASSERT_EQ(fake.started, ControlApi::Start::Listening);
    fake.api.setAlertsSource([] {
        return QJsonArray { QJsonObject {
            { "id", "a1" }, { "name", "silence" }, { "severity", "critical" }, { "since", "2026-12-26T05:02:59+01:00" } } };
    });

    const HttpReply status = get(fake.port(), "/api/v1/status");
    ASSERT_EQ(status.status, 200) << status.head.toStdString();
    EXPECT_TRUE(status.head.contains("Content-Type: application/json"));
    EXPECT_EQ(object(status.body)["alerts"].toArray().size(), 1);
    EXPECT_FALSE(object(status.body)["version"].toString().isEmpty());
    EXPECT_EQ(get(fake.port(), "/api/v1/schedule").status, 200);
    EXPECT_EQ(object(get(fake.port(), "/api/v1/health").body)["ok"], true);
    fake.program.composing = false;
    const HttpReply still = get(fake.port(), "/api/v1/health");
    EXPECT_EQ(still.status, 503);
    EXPECT_EQ(object(still.body)["reason"], "no frames");
    fake.program.composing = true;
    fake.program.next.onAir = false;
    fake.program.publish();
    EXPECT_EQ(object(get(fake.port(), "/api/v1/health").body)["reason"], "off air");
    fake.program.next.onAir = true;
    fake.program.publish();

    const HttpReply paused = post(fake.port(), "/api/v1/pause");
    EXPECT_EQ(paused.status, 200);
    EXPECT_EQ(object(paused.body)["paused"], true) << "answered with the status after the action";
    EXPECT_EQ(fake.program.actedOn, QThread::currentThread()) << "the action ran on the program's thread";
    EXPECT_EQ(post(fake.port(), "/api/v1/news", R"({"line":2,"text":"Hello"})").status, 200);
    EXPECT_EQ(fake.program.bodies.last()["text"], "Hello");

    const struct {
        ControlProgram::Outcome outcome;
        int status;
        const char* code;
    } refusals[] = {
        { { ControlProgram::Outcome::Refused, "Not while a spot ad plays" }, 409, "refused" },
        { { ControlProgram::Outcome::Refused, "The channel is not on air" }, 409, "not-on-air" },
        { { ControlProgram::Outcome::Refused, "Nothing is queued", "queue-ran-out" }, 409, "queue-ran-out" },
        { { ControlProgram::Outcome::Malformed, "line takes 1-4" }, 400, "bad-request" },
        { { ControlProgram::Outcome::Missing, "The ads folder has no file x.mp4" }, 404, "not-found" },
    };
    for (const auto& refusal : refusals) {
        fake.program.outcome = refusal.outcome;
        const HttpReply refused = post(fake.port(), "/api/v1/news", R"({"line":1})");
        EXPECT_EQ(refused.status, refusal.status) << refusal.code;
        EXPECT_EQ(object(refused.body)["error"], refusal.outcome.reason) << refusal.code;
        EXPECT_EQ(object(refused.body)["code"], refusal.code);
    }
    fake.program.outcome = {};
    EXPECT_EQ(fake.program.asked, QStringList({ "pause", "news", "news", "news", "news", "news", "news" }));
}

// What a client expects of HTTP: one error shape with a stable code, 405
// with Allow for a known path and another method, HEAD where GET is, and
// OPTIONS answered.
TEST(ControlApi, AnswersMethodsAsHttpSays)
{
    FakeApi fake;
    const struct {
        QByteArray method, path, body;
        int status;
        const char* code;
        const char* allow;
    } cases[] = {
        { "POST", "/api/v1/next", "[1, 2", 400, "bad-body", nullptr },
        { "POST", "/api/v1/next", "[1]", 400, "bad-body", nullptr },
        { "POST", "/api/v1/launch", {}, 404, "no-such-path", nullptr },
        { "GET", "/api/v1/nothing", {}, 404, "no-such-path", nullptr },
        { "GET", "/index.html", {}, 404, "no-such-path", nullptr },
        { "GET", "/api/v1/events", {}, 400, "websocket-only", nullptr },
        { "DELETE", "/api/v1/status", {}, 405, "method-not-allowed", "GET, HEAD, OPTIONS" },
        { "POST", "/api/v1/queue", {}, 405, "method-not-allowed", "GET, HEAD, OPTIONS" },
        { "GET", "/api/v1/next", {}, 405, "method-not-allowed", "POST, OPTIONS" },
        { "PUT", "/api/v1/pause", {}, 405, "method-not-allowed", "POST, OPTIONS" },
    };
    for (const auto& c : cases) {
        const HttpReply reply = rawHttp(fake.port(), httpRequest(c.method, c.path, FakeApi::Token, c.body));
        const std::string what = (c.method + " " + c.path).toStdString();
        EXPECT_EQ(reply.status, c.status) << what;
        EXPECT_EQ(object(reply.body)["code"], c.code) << what << reply.body.toStdString();
        EXPECT_FALSE(object(reply.body)["error"].toString().isEmpty()) << what;
        if (c.allow) {
            EXPECT_TRUE(reply.head.contains(QByteArray("Allow: ") + c.allow)) << what << reply.head.toStdString();
        }
    }
    EXPECT_TRUE(fake.program.asked.isEmpty());

    for (const QByteArray path : { "/api/v1/status", "/api/v1/queue", "/api/v1/guide.xml", "/api/v1/health" }) {
        const HttpReply whole = get(fake.port(), path);
        const HttpReply head = rawHttp(fake.port(), httpRequest("HEAD", path, FakeApi::Token));
        EXPECT_EQ(head.status, whole.status) << path.toStdString();
        EXPECT_TRUE(head.body.isEmpty()) << path.toStdString();
        EXPECT_TRUE(head.head.contains("Content-Length: ")) << path.toStdString();
        if (path != "/api/v1/status") {
            EXPECT_TRUE(head.head.contains("Content-Length: " + QByteArray::number(whole.body.size())))
                << path.toStdString();
        }
    }
    const HttpReply options = rawHttp(fake.port(), httpRequest("OPTIONS", "/api/v1/next", FakeApi::Token));
    EXPECT_EQ(options.status, 204);
    EXPECT_TRUE(options.head.contains("Allow: POST, OPTIONS")) << options.head.toStdString();
}

// A web page's request (its Origin) is refused unless the origin is
// allowed; an allowed one gets the CORS answers, its preflight included,
// which carries no token.
TEST(ControlApi, AnswersWebPagesOnlyOfTheOriginsAllowed)
{
    FakeApi fake("http://desk.example:8080, https://panel.example");
    const auto from = [&](const QByteArray& method, const QByteArray& origin, const QByteArray& token = FakeApi::Token) {
        HttpHeaders headers { { "Origin", origin } };
        if (method == "OPTIONS") headers.append(std::pair<QByteArray, QByteArray>("Access-Control-Request-Method", "GET"));
        return rawHttp(fake.port(), httpRequest(method, "/api/v1/status", token, {}, headers));
    };
    const HttpReply foreign = from("GET", "http://evil.example");
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(object(foreign.body)["code"], "origin-refused");
    EXPECT_FALSE(foreign.head.contains("Access-Control-Allow-Origin"));
    EXPECT_EQ(from("GET", "http://desk.example").status, 403) << "the port is part of the origin";

    const HttpReply allowed = from("GET", "https://panel.example");
    EXPECT_EQ(allowed.status, 200);
    EXPECT_TRUE(allowed.head.contains("Access-Control-Allow-Origin: https://panel.example")) << allowed.head.toStdString();

    const HttpReply preflight = from("OPTIONS", "http://desk.example:8080", {});
    EXPECT_EQ(preflight.status, 204) << preflight.head.toStdString();
    EXPECT_TRUE(preflight.head.contains("Access-Control-Allow-Origin: http://desk.example:8080"));
    EXPECT_TRUE(preflight.head.contains("Access-Control-Allow-Methods: GET, HEAD, OPTIONS"));
    EXPECT_TRUE(preflight.head.contains("Access-Control-Allow-Headers: Authorization"));
    EXPECT_EQ(from("OPTIONS", "http://evil.example", {}).status, 403);
    EXPECT_EQ(from("GET", "https://panel.example", {}).status, 401) << "a page still needs the token";

    FakeApi closed;
    EXPECT_EQ(rawHttp(closed.port(), httpRequest("GET", "/api/v1/status", FakeApi::Token, {}, { { "Origin", "https://panel.example" } })).status,
        403) << "no origin is allowed unless set";
}

// The API answers from the last snapshot on its own thread: while the
// program's thread is held, the status comes at once and the health names the stall.
TEST(ControlApi, AnswersWhileTheProgramsThreadIsHeld)
{
    FakeApi fake;
    HttpReply status, health;
    std::unique_ptr<QThread> asker(QThread::create([&] {
        status = get(fake.port(), "/api/v1/status");
        health = get(fake.port(), "/api/v1/health");
    }));
    fake.program.held = true;
    asker->start();
    // This thread, the program's, takes no events meanwhile.
    EXPECT_TRUE(asker->wait(5000));
    EXPECT_EQ(status.status, 200);
    EXPECT_LT(status.tookMs, 500);
    EXPECT_EQ(health.status, 503);
    EXPECT_EQ(object(health.body)["reason"], "stall");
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

    fake.api.onApiThread([&] { fake.api.listener().setRequestDeadlineMs(300); });
    const HttpReply cut = rawHttp(fake.port(), "GET /api/v1/status HTTP/1.1\r\nAuthori");
    EXPECT_EQ(cut.status, 408) << "a request cut in the middle";
    EXPECT_EQ(get(fake.port(), "/api/v1/status").status, 200);
}

// Two hundred connections from one address that send nothing: a few are
// held, the rest closed as they come, and another address is still answered.
TEST(ControlApi, HoldsAFewConnectionsOfAnAddress)
{
    FakeApi fake;
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 200; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->bind(QHostAddress("127.0.0.3"));
        flood.back()->connectToHost(QHostAddress::LocalHost, fake.port());
    }
    fake.api.onApiThread([&] {
        fake.api.listener().setRequestDeadlineMs(60000);
        fake.api.listener().setHeadDeadlineMs(60000);
    });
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

// Every event has the next number of the run's sequence and its time with
// the zone's offset; the numbers go on while no client listens.
TEST(ControlApi, NumbersEveryEvent)
{
    FakeApi fake;
    fake.api.events().publish("pause");
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + FakeApi::Token);
    QWebSocket reader;
    QList<QJsonObject> heard;
    QObject::connect(&reader, &QWebSocket::textMessageReceived,
        [&](const QString& text) { heard << QJsonDocument::fromJson(text.toUtf8()).object(); });
    reader.open(request);
    ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 1; }, 5000));
    for (const char* type : { "resume", "logo", "entry-start" })
        fake.api.events().publish(type);
    ASSERT_TRUE(serveUntil([&] { return heard.size() == 3; }, 5000));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(heard[i]["seq"].toInteger(), i + 2) << i;
        EXPECT_TRUE(fromRfc3339(heard[i]["at"].toString()).isValid()) << heard[i]["at"].toString().toStdString();
    }
    EXPECT_EQ(heard[2]["event"], "entry-start");
}

// Events sessions that end give their connection's place back: more of them
// than an address may hold at once, one after another, and the API still
// answers that address.
TEST(ControlApi, GivesBackThePlacesOfEndedEventsSessions)
{
    FakeApi fake;
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + FakeApi::Token);
    for (int session = 0; session < 3 * ControlListener::MostPerAddress; ++session) {
        QWebSocket client;
        client.open(request);
        ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 1; }, 5000)) << session << " " << fake.api.listener().connections() << " " << client.errorString().toStdString() << fake.api.listener().turnedAway();
        client.close();
        ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 0; }, 5000)) << session;
    }
    EXPECT_TRUE(serveUntil([&] { return fake.api.listener().connections() == 0; }, 5000))
        << fake.api.listener().connections();
    EXPECT_EQ(get(fake.port(), "/api/v1/status").status, 200);
}

// A client that sends pings and never reads what comes back: the pongs wait
// with its events, and it is dropped once they pass the bound.
TEST(ControlApi, DropsAClientWhosePongsPileUp)
{
    FakeApi fake;
    const int fd = loopbackClient(fake.port(), "127.0.0.1", 4096);
    ASSERT_GE(fd, 0);
    const QByteArray handshake = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                 "Authorization: Bearer right-token\r\n\r\n";
    ::send(fd, handshake.constData(), size_t(handshake.size()), MSG_NOSIGNAL);
    ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 1; }, 5000));
    // A masked ping with four bytes of payload, many times over.
    const QByteArray ping = QByteArray::fromHex("89840102030401020304");
    const QByteArray pings = ping.repeated(100000);
    std::atomic<qint64> sent = 0;
    std::thread pinger([&] {
        while (sent < 3000000) {
            const ssize_t n = ::send(fd, pings.constData(), size_t(pings.size()), MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += n / ping.size();
        }
    });
    const bool dropped = serveUntil([&] { return fake.api.events().dropped() == 1; }, 30000);
    ::shutdown(fd, SHUT_RDWR);
    pinger.join();
    ::close(fd);
    EXPECT_TRUE(dropped) << sent << " pings sent";
    EXPECT_LT(sent, 3000000);
    std::printf("pings sent before the drop: %lld\n", qint64(sent));
    EXPECT_EQ(fake.api.events().clients(), 0);
    EXPECT_TRUE(serveUntil([&] { return fake.api.listener().connections() == 0; }, 5000));
}
