#include "feeds/PlayLogService.h"

#include "FeedsFixture.h"
#include "feeds/PlayLogClient.h"
#include "feeds/PlayLogListener.h"
#include "feeds/PlayLogLobby.h"
#include "feeds/PlayLogReply.h"
#include "feeds/frmCommunicate.h"
#include "platform/FileWriteQueue.h"
#include "platform/TempStateHome.h"
#include "support/BusyLogClients.h"
#include "support/LoopbackClient.h"
#include "support/ServeUntil.h"
#include "support/SmallDrive.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

void sendAll(int fd, const QByteArray& bytes)
{
    ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

// Asks for the day's log as a program beside this one would, from a thread of
// its own that sends its request as soon as it is connected, while this
// thread serves the service: whether `expected` came whole.
bool askedFromOutside(quint16 port, const QByteArray& expected)
{
    std::atomic<bool> done = false;
    bool answered = false;
    std::thread asker([&] {
        const int fd = loopbackClient(port, "127.0.0.1", 0, 5);
        if (fd >= 0) {
            sendAll(fd, "xxxxx16Jul2024\n");
            QByteArray got;
            char buffer[4096];
            for (ssize_t n; got.size() < expected.size() && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                got.append(buffer, n);
            answered = got == expected;
            ::close(fd);
        }
        done = true;
    });
    serveUntil([&] { return done.load(); }, 20000);
    asker.join();
    return answered;
}

class PlayLogs : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.feeds.LogServiceAddress = "127.0.0.1:0";
        QDir().mkpath(data("playLogs"));
        TempDrives::writeFile(
            data("playLogs/16Jul2024.txt"), "MVL - 10:00:00  Alpha.mpg\r\nADL - 10:01:00  Soap.mpg\r\n");
        TempDrives::writeFile(data("playLogs/Empty.txt"), "");
        // Bare LF line ends, an empty line, a lone CR kept and a last CR dropped.
        TempDrives::writeFile(data("playLogs/Bare.txt"), "a\n\nb\r\r");
    }
    frmCommunicate& service() { return *Forms::load<frmCommunicate>(frmCommunicate::WindowName); }

    // A client connected to the running service from the loopback address `from`.
    std::unique_ptr<QTcpSocket> connectClient(const char* from = "127.0.0.1")
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(QString::fromLatin1(from)), 0);
        socket->connectToHost(QHostAddress::LocalHost, service().service().port());
        EXPECT_TRUE(serveUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }
    static QByteArray replyTo(QTcpSocket& socket, qsizetype bytes)
    {
        QByteArray got;
        serveUntil([&] {
            got += socket.readAll();
            return got.size() >= bytes;
        });
        return got;
    }
    // A play log of at least `bytes` bytes, a numbered line at a time.
    static QByteArray longLog(qsizetype bytes, const QByteArray& lineEnd)
    {
        QByteArray log;
        for (int line = 0; log.size() < bytes; ++line)
            log += "ADL - 10:01:00  Soap" + QByteArray::number(line) + ".mpg" + lineEnd;
        return log;
    }

    const QByteArray log = "\r\nMVL - 10:00:00  Alpha.mpg\r\nADL - 10:01:00  Soap.mpg";
};

}

TEST_F(PlayLogs, RepliesToEachKindOfRequest)
{
    struct Case {
        const char* request;
        QByteArray reply;
    };
    const QByteArray none = "No Data Found";
    for (const Case& c : { Case { "xxxxx16Jul2024", log }, { "  ab12316JUL2024  ", log },
             { "xxxxx17Jul2024", none }, { "xxxxx", none }, { "abc", none }, { "xxxxx..\\pelr", none },
             { "xxxxx../playLogs/16Jul2024", none }, { "xxxxxC:16Jul2024", none },
             { "xxxxx/etc/hostname", none }, { "xxxxxEmpty", none }, { "xxxxxBare", "\r\na\r\n\r\nb\r" } })
        EXPECT_EQ(PlayLogReply::whole(App.DataFolder, QString::fromLatin1(c.request).trimmed()), c.reply)
            << c.request;
    EXPECT_EQ(PlayLogReply::whole(App.DataFolder, QStringLiteral("xxxxx16Jul") + QChar(0) + "2024"), none);
}

// Lines that wait for room on a full drive are part of the reply, in their place.
TEST_F(PlayLogs, LinesThatWaitForRoomAreInTheReply)
{
    TempStateHome state; // for the side files of the waiting lines
    SmallDrive drive(data("playLogs"));
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    ASSERT_TRUE(drive.fill());
    const QString path = App.DataFolder + "\\playLogs\\25Dec2026.txt";
    FileWriteQueue::append(path, "MVL - 10:00:00  Alpha.mpg\r\n");
    FileWriteQueue::append(path, "ADL - 10:01:00  Soap.mpg\r\n");
    FileWriteQueue::drain();
    EXPECT_TRUE(FileWriteQueue::pending(path));
    EXPECT_EQ(PlayLogReply::whole(App.DataFolder, "xxxxx25Dec2026"), log);

    drive.makeRoom();
    EXPECT_TRUE(serveUntil([&] { return !FileWriteQueue::pending(path); }, 10000));
    EXPECT_EQ(PlayLogReply::whole(App.DataFolder, "xxxxx25Dec2026"), log);
}

TEST_F(PlayLogs, AnswersAClientAndStopsOnStop)
{
    EXPECT_EQ(service().List1->item(0)->text(), "Port Opened...");
    auto client = connectClient();
    client->write("1234516Jul2024\r\n");
    EXPECT_EQ(replyTo(*client, log.size()), log);
    client->write("  STOP  \n");
    EXPECT_TRUE(serveUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    QStringList events;
    for (int i = 0; i < service().List1->count(); ++i)
        events << service().List1->item(i)->text();
    EXPECT_EQ(
        events, QStringList({ "Port Opened...", "connected 0", "1234516Jul2024", "STOP", "Disconnected 0" }));
}

TEST_F(PlayLogs, ARequestSplitOverArrivalsIsAnsweredOnceWhole)
{
    auto client = connectClient();
    client->write("xxxxx16J");
    client->flush();
    serveUntil([] { return false; }, 50);
    client->write("ul2024");
    client->flush();
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(client->bytesAvailable(), 0);
    // No byte for a while (the quiet timer): the request is whole.
    service().service().tmrQuiet_Timer();
    EXPECT_EQ(replyTo(*client, log.size()), log);
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(client->readAll(), QByteArray());

    // Two whole requests in one arrival get two replies; STOP ends the rest.
    client->write("xxxxx16Jul2024\r\nxxxxx17Jul2024\r\nSTOP\r\nxxxxx16Jul2024\r\n");
    const QByteArray both = log + "No Data Found";
    EXPECT_EQ(replyTo(*client, both.size()), both);
    EXPECT_TRUE(serveUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(client->readAll(), QByteArray());
}

TEST_F(PlayLogs, AnIdleClientDelaysNoOtherAndIsDroppedPastTheTimeOut)
{
    auto idle = connectClient();
    // Clients one after the other, each served while the idle one waits.
    for (int n = 0; n < 20; ++n) {
        auto next = connectClient();
        next->write("xxxxx16Jul2024\n");
        ASSERT_EQ(replyTo(*next, log.size()), log) << n;
    }
    EXPECT_EQ(service().List1->item(1)->text(), "connected 0");
    EXPECT_EQ(service().List1->item(2)->text(), "connected 1");
    // A few seconds without a request end the idle client; one that asks stays.
    auto busy = connectClient();
    ASSERT_TRUE(serveUntil([&] { return service().service().clients() == 2; }));
    for (int tick = 1; tick < PlayLogClient::RequestTicks; ++tick) {
        service().service().tmrIdle_Timer();
        busy->write("xxxxx17Jul2024\n");
        ASSERT_EQ(replyTo(*busy, 13), "No Data Found");
    }
    EXPECT_EQ(idle->state(), QAbstractSocket::ConnectedState);
    service().service().tmrIdle_Timer();
    EXPECT_TRUE(serveUntil([&] { return idle->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(busy->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(service().service().clients(), 1);
}

TEST_F(PlayLogs, AClientThatAsksAndNeverReadsHoldsLittleAndOthersAreServed)
{
    // A log of about 4 MB.
    TempDrives::writeFile(data("playLogs/01Jan2025.txt"), longLog(4 * 1024 * 1024, "\r\n"));

    // A client that never reads asks for it sixty times in 900 bytes.
    QTcpSocket flood;
    flood.setReadBufferSize(1);
    flood.connectToHost(QHostAddress::LocalHost, service().service().port());
    ASSERT_TRUE(serveUntil([&] { return flood.state() == QAbstractSocket::ConnectedState; }));
    flood.write(QByteArray("xxxxx01Jan2025\n").repeated(60));
    qint64 most = 0;
    serveUntil(
        [&] {
            most = std::max(most, service().service().bufferedBytes());
            return false;
        },
        1500);
    EXPECT_LE(most, PlayLogClient::BufferLimit);
    EXPECT_GT(most, 0);

    auto other = connectClient();
    other->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*other, log.size()), log);
    EXPECT_LE(service().service().bufferedBytes(), PlayLogClient::BufferLimit);
}

TEST_F(PlayLogs, ALargeLogIsSentWholeAPieceAtATime)
{
    const QByteArray big = longLog(300 * 1024, "\n");
    TempDrives::writeFile(data("playLogs/02Jan2025.txt"), big);
    const QByteArray expected = PlayLogReply::whole(App.DataFolder, "xxxxx02Jan2025");
    EXPECT_EQ(expected.size(), big.size() + big.count('\n'));
    auto client = connectClient();
    client->write("xxxxx02Jan2025\nxxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*client, expected.size() + log.size()), expected + log);
}

TEST_F(PlayLogs, SilentAndTricklingClientsKeepNobodyOut)
{
    // Every slot held, from two machines: half the clients silent, half sending a byte now and then.
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int n = 0; n < PlayLogService::MaxClients; ++n) {
        holders.push_back(connectClient(n < PlayLogService::MostPerPeer ? "127.0.0.2" : "127.0.0.3"));
        if (n % 2) holders.back()->write("x");
    }
    ASSERT_TRUE(serveUntil([&] { return service().service().clients() == PlayLogService::MaxClients; }));
    auto newcomer = connectClient();
    newcomer->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*newcomer, log.size()), log);
    // Bytes that make no request hold no slot past a few seconds, nor does a client served and done.
    for (int tick = 0; tick < PlayLogClient::RequestTicks; ++tick) {
        for (int n = 1; n < PlayLogService::MaxClients; n += 2)
            holders[n]->write("y");
        service().service().tmrIdle_Timer();
    }
    EXPECT_TRUE(serveUntil([&] { return service().service().clients() == 0; }));
}

// A client that asks as fast as it is answered gets a few answers at once and
// then a few a second.
TEST_F(PlayLogs, AClientIsPaced)
{
    constexpr int Requests = PlayLogClient::RequestBurst + PlayLogClient::RequestsPerSecond;
    auto client = connectClient();
    QElapsedTimer clock;
    clock.start();
    client->write(QByteArray("xxxxx17Jul2024\n").repeated(Requests));
    EXPECT_EQ(replyTo(*client, 13 * PlayLogClient::RequestBurst).size(), 13 * PlayLogClient::RequestBurst);
    EXPECT_EQ(replyTo(*client, 13 * PlayLogClient::RequestsPerSecond).size(),
        13 * PlayLogClient::RequestsPerSecond);
    EXPECT_GE(clock.elapsed(), 900);
}

// A client that sends its request and shuts its sending side gets the whole
// reply before the connection ends; the last request needs no line end.
TEST_F(PlayLogs, AHalfClosedClientGetsItsWholeReply)
{
    TempDrives::writeFile(data("playLogs/02Jan2025.txt"), longLog(600 * 1024, "\r\n"));
    const QByteArray whole = PlayLogReply::whole(App.DataFolder, "xxxxx02Jan2025");
    for (const QByteArray& request : { QByteArray("xxxxx02Jan2025\r\n"), QByteArray("xxxxx02Jan2025") }) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(service().service().port());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), 0), request.size());
        ::shutdown(fd, SHUT_WR);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        QByteArray got;
        bool ended = false;
        serveUntil([&] {
            char buffer[65536];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) != 0;) {
                if (n < 0) return false;
                got.append(buffer, n);
            }
            ended = true;
            return true;
        });
        ::close(fd);
        EXPECT_TRUE(ended) << request.constData();
        EXPECT_EQ(got.size(), whole.size()) << request.constData();
        EXPECT_TRUE(got == whole) << request.constData();
    }
}

TEST_F(PlayLogs, APortInUseIsToldAndTheProgramGoesOn)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    Settings.feeds.LogServiceAddress = "127.0.0.1:" + QString::number(holder.serverPort());
    App.EditionDisplayName = "Pellior 3";
    MessageSink::clear();
    frmCommunicate& window = service();
    EXPECT_EQ(MessageSink::shown(),
        QStringList("Cannot Load the Play Log Service of Pellior 3... Port "
            + QString::number(holder.serverPort()) + " is in use"));
    EXPECT_EQ(window.List1->count(), 0);
}

TEST(PlayLogServiceAddress, LoopbackUnlessTheSettingNamesAnother)
{
    using Address = std::pair<QHostAddress, quint16>;
    for (const auto& [setting, expected] : { std::pair { "", Address { QHostAddress::LocalHost, 1616 } },
             { "0.0.0.0", { QHostAddress("0.0.0.0"), 1616 } },
             { "10.1.2.3:2020", { QHostAddress("10.1.2.3"), 2020 } },
             { "[::1]:0", { QHostAddress("::1"), 0 } }, { "::", { QHostAddress("::"), 1616 } },
             { "[::1]", { QHostAddress("::1"), 1616 } },
             { "not an address", { QHostAddress::LocalHost, 1616 } },
             { "host.example:99", { QHostAddress::LocalHost, 1616 } },
             // Short forms the system's parser takes, each wider or elsewhere than meant.
             { "0", { QHostAddress::LocalHost, 1616 } }, { "1616", { QHostAddress::LocalHost, 1616 } },
             { "1.2.3", { QHostAddress::LocalHost, 1616 } }, { "0:2020", { QHostAddress::LocalHost, 1616 } },
             { "010.1.2.3", { QHostAddress::LocalHost, 1616 } },
             { "0x7f.0.0.1", { QHostAddress::LocalHost, 1616 } },
             { "1.2.3.256", { QHostAddress::LocalHost, 1616 } },
             { "10.1.2.3:", { QHostAddress::LocalHost, 1616 } },
             { "10.1.2.3:65536", { QHostAddress::LocalHost, 1616 } },
             { "10.1.2.3:+80", { QHostAddress::LocalHost, 1616 } },
             { "[::1]x", { QHostAddress::LocalHost, 1616 } } })
        EXPECT_EQ(PlayLogService::listenAddress(setting), expected) << setting;
}

// Clients that ask for a log larger than the system holds on its way and
// never read hold their slots only until someone else asks: a reply that has
// not moved for two seconds gives way. Here they even come back whenever one
// is dropped, and a client asking every two seconds is still answered.
TEST_F(PlayLogs, StalledRepliesGiveWayToAClientAskingEveryTwoSeconds)
{
    TempDrives::writeFile(data("playLogs/01Jan2025.txt"), longLog(8 * 1024 * 1024, "\r\n"));
    const quint16 port = service().service().port();
    std::vector<int> holders;
    const auto hold = [&] {
        holders.push_back(loopbackClient(port, "127.0.0.1", 4096));
        ASSERT_GE(holders.back(), 0);
        sendAll(holders.back(), "xxxxx01Jan2025\n");
    };
    for (int n = 0; n < PlayLogService::MaxClients; ++n)
        hold();
    ASSERT_TRUE(serveUntil([&] { return service().service().taken() == PlayLogService::MaxClients; }));
    // The replies fill what the system holds for them, and stop.
    serveUntil([] { return false; }, 300);
    int answered = 0;
    for (int round = 0; round < 20; ++round) {
        for (int tick = 0; tick < 2; ++tick)
            service().service().tmrIdle_Timer();
        hold();
        answered += askedFromOutside(port, log);
    }
    EXPECT_GE(answered, 18);
    EXPECT_LE(service().service().bufferedBytes(), PlayLogService::MaxClients * PlayLogClient::BufferLimit);
    for (int fd : holders)
        ::close(fd);
}

// Eight clients that keep busy: requests that wait for their pace in one send
// never read give way once their first are answered; a long log taken
// steadily and asked for again keeps its slot while it is taken, but one
// machine holds no more than half the slots. A client asking every two
// seconds is answered.
TEST_F(PlayLogs, BusyClientsGiveWayToAClientAskingEveryTwoSeconds)
{
    TempDrives::writeFile(data("playLogs/01Jan2025.txt"), longLog(4 * 1024 * 1024, "\r\n"));
    PlayLogService& logs = service().service();
    const quint16 port = logs.port();
    // A reader of another machine asks for the long log 20 times in one go and
    // takes the replies as they come.
    const auto reader = [&] {
        const int fd = loopbackClient(port, "127.0.0.2", 64 * 1024);
        sendAll(fd, QByteArray("xxxxx01Jan2025\r\n").repeated(20));
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        return fd;
    };
    struct Case {
        const char* name;
        int requests; // in one send, never read; none: the long log, read steadily
    };
    for (const Case& c :
        { Case { "2,000 requests", 2000 }, { "20,000 requests", 20000 }, { "a long log read", 0 } }) {
        std::vector<int> busy;
        const auto occupy = [&] {
            busy.push_back(c.requests ? floodRequests(port, "xxxxxgood\r\n", c.requests) : reader());
        };
        // A reader takes all that has come, so its reply moves within every tick
        // of the idle clock; one the service dropped asks again.
        const auto takeReplies = [&] {
            for (int& fd : busy) {
                char buffer[65536];
                ssize_t n;
                while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) { }
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(fd);
                    fd = reader();
                }
            }
        };
        const qint64 before = logs.taken();
        for (int n = 0; n < PlayLogService::MaxClients; ++n)
            occupy();
        ASSERT_TRUE(serveUntil([&] { return logs.taken() == before + PlayLogService::MaxClients; }))
            << c.name;
        int answered = 0;
        for (int round = 0; round < 20; ++round) {
            // Two seconds of the idle clock, the busy clients served meanwhile.
            for (int tick = 0; tick < 2; ++tick) {
                if (!c.requests) takeReplies();
                serveUntil([] { return false; }, 5);
                logs.tmrIdle_Timer();
            }
            // One that was dropped comes back.
            if (c.requests) occupy();
            answered += askedFromOutside(port, log);
        }
        EXPECT_GE(answered, 18) << c.name;
        EXPECT_LE(logs.bufferedBytes(), PlayLogService::MaxClients * PlayLogClient::BufferLimit) << c.name;
        for (int fd : busy)
            ::close(fd);
        EXPECT_TRUE(serveUntil([&] { return logs.clients() == 0; }, 5000)) << c.name;
    }
}

// A burst of connections is taken at once, and then so many a second by the
// service's clock, however many wait.
TEST_F(PlayLogs, ConnectionsAreTakenAtABoundedRate)
{
    qint64 now = qint64(1) << 40;
    service().service().setClock([&] { return now; });
    const quint16 port = service().service().port();
    std::vector<int> connections;
    const auto open = [&](int count) {
        for (int n = 0; n < count; ++n)
            connections.push_back(loopbackClient(port));
    };
    open(PlayLogListener::AcceptBurst);
    ASSERT_TRUE(serveUntil([&] { return service().service().taken() == PlayLogListener::AcceptBurst; }));
    open(30);
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(service().service().taken(), PlayLogListener::AcceptBurst);
    now += 20 * 1000 / PlayLogListener::AcceptsPerSecond; // 20 more are due
    service().service().tmrAccept_Timer();
    ASSERT_TRUE(serveUntil([&] { return service().service().taken() == PlayLogListener::AcceptBurst + 20; }));
    serveUntil([] { return false; }, 200);
    EXPECT_EQ(service().service().taken(), PlayLogListener::AcceptBurst + 20);
    now += 1000;
    EXPECT_TRUE(serveUntil([&] { return service().service().taken() == PlayLogListener::AcceptBurst + 30; }));
    for (int fd : connections)
        ::close(fd);
}

// A peer that opens connections faster than its rate and says nothing on them
// takes nobody's slot: it holds no more than its own few, and beyond its
// rate its newcomers wait in the lobby and get a slot once they ask, or are
// closed after a moment. Other peers still come in, and so does its own
// client that asks.
TEST_F(PlayLogs, APeerOverItsRateKeepsNobodyOut)
{
    qint64 now = qint64(1) << 40;
    PlayLogService& logs = service().service();
    logs.setClock([&] { return now; });
    std::vector<int> churn;
    const auto openChurn = [&](int count) {
        const qint64 before = logs.taken();
        for (int n = 0; n < count; ++n)
            churn.push_back(loopbackClient(logs.port(), "127.0.0.2"));
        ASSERT_TRUE(serveUntil([&] { return logs.taken() == before + count; }));
    };
    // A client of its own: it asks at once, or after the connection was taken.
    const auto askFrom = [&](const char* from, bool atOnce) {
        const int fd = loopbackClient(logs.port(), from);
        if (atOnce) sendAll(fd, "xxxxx16Jul2024\n");
        const qint64 before = logs.taken();
        serveUntil([&] { return logs.taken() > before; });
        if (!atOnce) sendAll(fd, "xxxxx16Jul2024\n");
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        QByteArray got;
        serveUntil([&] {
            // The lobby looks again now and then.
            logs.tmrLobby_Timer();
            char buffer[4096];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                got.append(buffer, n);
            return got.size() >= log.size();
        });
        ::close(fd);
        return got;
    };
    // On a clock that stands still but once, for the listener to take more.
    openChurn(PlayLogService::PeerBurst);
    EXPECT_EQ(logs.clients(), PlayLogService::MostPerPeer);
    now += PlayLogLobby::GraceMs;
    logs.tmrAccept_Timer();
    openChurn(8);
    EXPECT_EQ(logs.waiting(), 8);
    EXPECT_EQ(logs.clients(), PlayLogService::MostPerPeer);

    auto normal = connectClient();
    normal->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*normal, log.size()), log);
    openChurn(4);
    EXPECT_EQ(logs.waiting(), 12);
    EXPECT_EQ(normal->state(), QAbstractSocket::ConnectedState);
    normal->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*normal, log.size()), log);

    EXPECT_EQ(askFrom("127.0.0.3", false), log);
    EXPECT_EQ(askFrom("127.0.0.2", true), log);
    EXPECT_EQ(askFrom("127.0.0.2", false), log);

    // A moment on, what only waited is closed.
    now += PlayLogLobby::GraceMs;
    logs.tmrLobby_Timer();
    EXPECT_EQ(logs.waiting(), 0);
    char byte;
    EXPECT_EQ(::recv(churn.back(), &byte, 1, 0), 0);
    for (int fd : churn)
        ::close(fd);
}

// One process opening connections as fast as it can, keeping 60 open and
// closing the oldest, from this machine's address as a normal client's:
// the normal client is answered every time.
TEST_F(PlayLogs, ANormalClientIsAnsweredBesideAConnectionChurn)
{
    const quint16 port = service().service().port();
    std::atomic<bool> stop = false;
    std::atomic<bool> ended = false;
    std::atomic<int> made = 0;
    std::thread churner([&] {
        churnConnections(port, stop, made);
        ended = true;
    });
    EXPECT_TRUE(serveUntil([&] { return made > 100; }, 10000));
    int answered = 0;
    for (int n = 0; n < 20; ++n)
        answered += askedFromOutside(port, log);
    stop = true;
    // Its last connection may wait for the service: served until the churner ends.
    serveUntil([&] { return ended.load(); }, 5000);
    churner.join();
    EXPECT_EQ(answered, 20);
}

// A client opening 50 connections a second, each sending a 22 KB burst of
// requests and never reading, from one address or from fifty, and another
// holding four long reads taken at a pace: a reader asking now and then gets
// its answers, and one taking a long log at 1 MB/s gets it whole every time.
TEST_F(PlayLogs, AFloodOfAskingNewcomersAndPacedLongReadsKeepNoReaderOut)
{
    const QByteArray longReply
        = (TempDrives::writeFile(data("playLogs/01Jan2025.txt"), longLog(3 * 1024 * 1024, "\r\n")),
            PlayLogReply::whole(App.DataFolder, "xxxxx01Jan2025"));
    const quint16 port = service().service().port();
    for (const int floodAddresses : { 1, 50 }) {
        std::atomic<bool> stop = false;
        std::vector<std::thread> hostile;
        hostile.emplace_back([&] { floodNewcomers(port, floodAddresses, stop); });
        for (int n = 0; n < 4; ++n)
            hostile.emplace_back(
                [&] { readRepliesSlowly(port, "xxxxx01Jan2025\r\n", 256 * 1024, stop, "127.0.0.3"); });

        std::atomic<int> answers = 0;
        std::atomic<int> wholeLogs = 0;
        std::atomic<int> asking = 2;
        std::thread reader([&] {
            for (int n = 0; n < 30; ++n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                const int fd = loopbackClient(port, "127.0.0.1", 0, 5);
                sendAll(fd, "xxxxx16Jul2024\r\n");
                QByteArray got;
                readAtPace(fd, 0, log.size(), stop, &got);
                answers += got == log;
                ::close(fd);
            }
            --asking;
        });
        std::thread longReader([&] {
            for (int n = 0; n < 4; ++n) {
                const int fd = loopbackClient(port, "127.0.0.4", 64 * 1024, 5);
                sendAll(fd, "xxxxx01Jan2025\r\n");
                QByteArray got;
                readAtPace(fd, 1024 * 1024, longReply.size(), stop, &got);
                wholeLogs += got == longReply;
                ::close(fd);
            }
            --asking;
        });
        serveUntil([&] { return asking == 0; }, 60000);
        stop = true;
        // The hostile clients' last connections may wait for the service.
        std::atomic<int> joined = 0;
        std::thread joiner([&] {
            for (std::thread& t : hostile)
                t.join();
            reader.join();
            longReader.join();
            joined = 1;
        });
        serveUntil([&] { return joined == 1; }, 20000);
        joiner.join();
        EXPECT_GE(answers, 28) << floodAddresses;
        EXPECT_EQ(wholeLogs, 4) << floodAddresses;
        EXPECT_LE(
            service().service().bufferedBytes(), PlayLogService::MaxClients * PlayLogClient::BufferLimit);
    }
}

// A peer over its rate waits in the lobby even once it has asked: it is let
// in only where there is room, and puts out no other peer's client, however
// idle; a peer within its rate does.
TEST_F(PlayLogs, APeerOverItsRatePutsOutNoOtherPeersClient)
{
    qint64 now = qint64(1) << 40;
    PlayLogService& logs = service().service();
    logs.setClock([&] { return now; });
    // 127.0.0.2 spends its rate (and the listener's burst) on connections it closes at once.
    std::vector<int> spent;
    for (int n = 0; n < PlayLogService::PeerBurst; ++n)
        spent.push_back(loopbackClient(logs.port(), "127.0.0.2"));
    ASSERT_TRUE(serveUntil([&] { return logs.taken() == PlayLogService::PeerBurst; }));
    for (int fd : spent)
        ::close(fd);
    ASSERT_TRUE(serveUntil([&] { return logs.clients() == 0; }));
    now += 40; // room for 20 more in the listener's rate, none in the peer's
    logs.tmrAccept_Timer();
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int n = 0; n < PlayLogService::MaxClients; ++n)
        silent.push_back(connectClient(n % 2 ? "127.0.0.5" : "127.0.0.6"));
    ASSERT_TRUE(serveUntil([&] { return logs.clients() == PlayLogService::MaxClients; }));

    const int over = loopbackClient(logs.port(), "127.0.0.2");
    sendAll(over, "xxxxx16Jul2024\n");
    ASSERT_TRUE(serveUntil([&] { return logs.waiting() == 1; }));
    serveUntil(
        [&] {
            logs.tmrLobby_Timer();
            return false;
        },
        100);
    EXPECT_EQ(logs.waiting(), 1);
    EXPECT_EQ(logs.clients(), PlayLogService::MaxClients);
    for (const auto& socket : silent)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
    now += PlayLogLobby::GraceMs;
    logs.tmrLobby_Timer();
    EXPECT_EQ(logs.waiting(), 0);
    char byte;
    EXPECT_LE(::recv(over, &byte, 1, 0), 0);
    ::close(over);

    auto within = connectClient("127.0.0.3");
    within->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*within, log.size()), log);
}

// Eight readers of two other machines hold every slot, each asking for a long
// log 20 times in one send and taking it at 2 MB/s: a ninth client that asks
// now and then waits in line and is answered, as each reader that has had its
// share gives its slot at the end of a piece and waits at the back of the
// line; the readers still get every byte of their replies, in order.
TEST_F(PlayLogs, ReadersThatHadTheirShareGiveTheirSlotsToOneWaiting)
{
    const QByteArray longReply
        = (TempDrives::writeFile(data("playLogs/01Jan2025.txt"), longLog(4 * 1024 * 1024, "\r\n")),
            PlayLogReply::whole(App.DataFolder, "xxxxx01Jan2025"));
    PlayLogService& logs = service().service();
    const quint16 port = logs.port();
    std::atomic<bool> stop = false;
    std::atomic<int> whole = 0;
    std::atomic<int> broken = 0;
    std::vector<std::thread> readers;
    for (int n = 0; n < PlayLogService::MaxClients; ++n)
        readers.emplace_back([&, n] {
            const int fd = loopbackClient(port, n % 2 ? "127.0.0.2" : "127.0.0.3", 64 * 1024, 5);
            sendAll(fd, QByteArray("xxxxx01Jan2025\r\n").repeated(20));
            // Each reply taken to its last byte and no further, at 2 MB/s.
            constexpr qint64 Piece = 16 * 1024;
            auto next = std::chrono::steady_clock::now();
            QByteArray got;
            char buffer[Piece];
            while (!stop) {
                const ssize_t n
                    = ::recv(fd, buffer, size_t(std::min<qint64>(Piece, longReply.size() - got.size())), 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
                got.append(buffer, std::max<ssize_t>(n, 0));
                if (got.size() == longReply.size()) {
                    (got == longReply ? whole : broken) += 1;
                    got.clear();
                }
                next += std::chrono::microseconds(std::max<ssize_t>(n, 0) * 1000000 / (2 * 1024 * 1024));
                std::this_thread::sleep_until(next);
            }
            ::close(fd);
        });
    ASSERT_TRUE(serveUntil([&] { return logs.clients() == PlayLogService::MaxClients; }, 10000));
    serveUntil([] { return false; }, 500);

    int answered = 0;
    for (int round = 0; round < 20; ++round) {
        answered += askedFromOutside(port, log);
        serveUntil([] { return false; }, 200);
    }
    stop = true;
    serveUntil([] { return false; }, 100);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GE(answered, 18);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_LE(logs.bufferedBytes(), 2 * PlayLogService::MaxClients * PlayLogClient::BufferLimit);
}
