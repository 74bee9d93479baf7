#include "BusyLogClients.h"

#include "LoopbackClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

int floodRequests(quint16 port, const QByteArray& request, int times)
{
    const int fd = loopbackClient(port, "127.0.0.1", 4096);
    if (fd < 0) return fd;
    const QByteArray all = request.repeated(times);
    ::send(fd, all.constData(), size_t(all.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    return fd;
}

void readRepliesSlowly(quint16 port, const QByteArray& requests, qint64 bytesPerSecond, const std::atomic<bool>& stop)
{
    constexpr qint64 Piece = 64 * 1024;
    const auto perPiece = std::chrono::microseconds(bytesPerSecond ? Piece * 1000000 / bytesPerSecond : 0);
    char buffer[Piece];
    while (!stop) {
        const int fd = loopbackClient(port, "127.0.0.1", 64 * 1024);
        if (fd < 0) continue;
        ::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL);
        auto next = std::chrono::steady_clock::now();
        for (ssize_t n = 0; !stop && (n = ::recv(fd, buffer, sizeof buffer, 0)) != 0;) {
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            if (bytesPerSecond == 0) continue;
            next += perPiece * std::max<ssize_t>(n, 0) / Piece;
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
    }
}
