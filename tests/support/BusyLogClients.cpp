#include "BusyLogClients.h"

#include "LoopbackClient.h"

#include <algorithm>
#include <deque>
#include <string>
#include <cerrno>
#include <chrono>
#include <limits>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

int floodRequests(quint16 port, const QByteArray& request, int times, const char* from)
{
    const int fd = loopbackClient(port, from, 4096);
    if (fd < 0) return fd;
    const QByteArray all = request.repeated(times);
    ::send(fd, all.constData(), size_t(all.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    return fd;
}

void floodNewcomers(quint16 port, int addresses, const std::atomic<bool>& stop)
{
    std::deque<int> open;
    auto next = std::chrono::steady_clock::now();
    for (int n = 0; !stop; ++n) {
        const std::string from = addresses == 1 ? "127.0.0.2" : "127.0.1." + std::to_string(1 + n % addresses);
        open.push_back(floodRequests(port, "xxxxxgood\r\n", 2000, from.c_str()));
        if (open.size() > 50) {
            ::close(open.front());
            open.pop_front();
        }
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }
    for (int fd : open)
        ::close(fd);
}

qint64 readAtPace(int fd, qint64 bytesPerSecond, qint64 most, const std::atomic<bool>& stop, QByteArray* into)
{
    constexpr qint64 Piece = 64 * 1024;
    const auto perPiece = std::chrono::microseconds(bytesPerSecond ? Piece * 1000000 / bytesPerSecond : 0);
    qint64 got = 0;
    char buffer[Piece];
    auto next = std::chrono::steady_clock::now();
    for (ssize_t n = 0; !stop && got < most && (n = ::recv(fd, buffer, sizeof buffer, 0)) != 0;) {
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        got += std::max<ssize_t>(n, 0);
        if (into && n > 0) into->append(buffer, n);
        if (bytesPerSecond == 0) continue;
        next += perPiece * std::max<ssize_t>(n, 0) / Piece;
        std::this_thread::sleep_until(next);
    }
    return got;
}

void readRepliesSlowly(quint16 port, const QByteArray& requests, qint64 bytesPerSecond,
    const std::atomic<bool>& stop, const char* from)
{
    while (!stop) {
        const int fd = loopbackClient(port, from, 64 * 1024);
        if (fd < 0) continue;
        ::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL);
        readAtPace(fd, bytesPerSecond, std::numeric_limits<qint64>::max(), stop);
        ::close(fd);
    }
}
