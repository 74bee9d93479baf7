/*
 * Checks a stream server over real loopback sockets: which address it listens on, and whether a
 * viewer is served while other connections compete for its places. The server and the timer that
 * feeds it belong to the test's own thread, which stays in serveUntil while blocking clients run
 * on threads of their own. Those threads share the flag `stop`, and all of them are joined before
 * the server goes out of scope.
 */
#include "media/OutputStreamServer.h"

#include "support/BusyLogClients.h"
#include "support/LoopbackClient.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Whether a connection to `to`:`port` is taken.
bool connects(const char* to, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, to, &at.sin_addr);
    // The kernel completes a connection to a listening socket by itself, so this succeeds before
    // the server has accepted anything and needs no event loop running.
    const bool taken = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    ::close(fd);
    return taken;
}

// One hostile connection from `from`, made again 50 ms after it is cut, until
// `stop`: one that sends nothing, or one that asks for the stream and reads
// it at 64 KB/s.
void holdAPlace(quint16 port, const std::string& from, bool reads, const std::atomic<bool>& stop)
{
    while (!stop) {
        const int fd = loopbackClient(port, from.c_str(), 64 * 1024);
        if (fd >= 0 && reads) {
            ::send(fd, "GET / HTTP/1.0\r\n\r\n", 18, MSG_NOSIGNAL);
            readAtPace(fd, 64 * 1024, std::numeric_limits<qint64>::max(), stop);
        } else if (fd >= 0) {
            char byte;
            ssize_t n;
            // EAGAIN means the receive timed out with nothing to read, so the loop goes round and
            // looks at `stop` again. A closed connection (0) or another error ends it, and the
            // outer loop connects anew.
            while (!stop && ((n = ::recv(fd, &byte, 1, 0)) > 0 || (n < 0 && errno == EAGAIN)))
                ;
        }
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}

TEST(OutputStreamServer, ListensOnlyWhereItsAddressSourceSays)
{
    {
        OutputStreamServer server;
        server.listen(0);
        EXPECT_EQ(server.address(), QHostAddress(QHostAddress::LocalHost));
        EXPECT_TRUE(connects("127.0.0.1", server.port()));
        EXPECT_FALSE(connects("127.0.0.2", server.port()));
    }
    OutputStreamServer::setAddressSource([] { return QHostAddress("127.0.0.3"); });
    OutputStreamServer server;
    server.listen(0);
    // The source is static and would reach the servers of later tests. Clearing it after listen()
    // also shows that a listening server keeps the address it started with.
    OutputStreamServer::setAddressSource({});
    EXPECT_EQ(server.address(), QHostAddress("127.0.0.3"));
    EXPECT_TRUE(connects("127.0.0.3", server.port()));
    EXPECT_FALSE(connects("127.0.0.1", server.port()));
}

// 32 connections that send nothing or read slower than the stream, from one
// address or from 32, each made again when it is cut: a viewer gets the
// stream within 3 s every time.
TEST(OutputStreamServer, AViewerGetsTheStreamBesideIdleAndSlowConnections)
{
    struct Case {
        const char* name;
        bool reads;
        int addresses;
    };
    for (const Case& c : { Case { "idle, one address", false, 1 }, { "idle, 32 addresses", false, 32 },
             { "slow, one address", true, 1 }, { "slow, 32 addresses", true, 32 } }) {
        OutputStreamServer server;
        server.listen(0, QHostAddress::LocalHost);
        // The stream at 1 MB/s.
        QTimer feed;
        // 40 KiB every 40 ms is 1,024,000 bytes a second, nearly sixteen times what a reader at 64
        // KiB/s takes, so the slow ones fall behind at once.
        QObject::connect(&feed, &QTimer::timeout, [&] { server.send(QByteArray(40 * 1024, 'x')); });
        feed.start(40);
        std::atomic<bool> stop = false;
        std::vector<std::thread> hostile;
        for (int n = 0; n < OutputStreamServer::ClientLimit; ++n) {
            const std::string from = c.addresses == 1 ? "127.0.0.2" : "127.0.3." + std::to_string(1 + n);
            // `from` is captured by value because it ends with this round of the loop while the
            // thread runs on; what is captured by reference lives until after the join.
            hostile.emplace_back([&, from] { holdAPlace(server.port(), from, c.reads, stop); });
        }
        // Every place they can take is taken, and the slow ones are behind.
        serveUntil([] { return false; }, 2500);

        std::atomic<int> viewed = 0;
        std::atomic<bool> done = false;
        std::thread viewer([&] {
            const QByteArray header = "HTTP/1.0 200 OK\r\n";
            for (int n = 0; n < 10; ++n) {
                QElapsedTimer took;
                took.start();
                const int fd = loopbackClient(server.port(), "127.0.0.1", 0, 3);
                ::send(fd, "GET /live.ts HTTP/1.1\r\nHost: x\r\n\r\n", 34, MSG_NOSIGNAL);
                QByteArray got;
                readAtPace(fd, 0, 256 * 1024, stop, &got);
                // Adds 1 only for a round that got the header and 256 KiB in time, so a total of
                // 10 means that no round failed.
                viewed += got.startsWith(header) && got.size() >= 256 * 1024 && took.elapsed() <= 3000;
                ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            done = true;
        });
        serveUntil([&] { return done.load(); }, 60000);
        stop = true;
        std::atomic<bool> ended = false;
        // Joining on the test's thread would keep it from serving while the clients finish, so a
        // helper joins them and this thread stays in serveUntil.
        std::thread joiner([&] {
            viewer.join();
            for (std::thread& t : hostile)
                t.join();
            ended = true;
        });
        serveUntil([&] { return ended.load(); }, 20000);
        joiner.join();
        EXPECT_EQ(viewed, 10) << c.name;
        EXPECT_LE(server.clients(), OutputStreamServer::ClientLimit) << c.name;
    }
}
