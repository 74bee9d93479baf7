#include "PlayLogAsker.h"

#include "support/LoopbackClient.h"

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

void askEvery(int everyMs, quint16 port, const QByteArray& lastLine, const std::atomic<bool>& stop, Asked& asked)
{
    while (!stop) {
        const auto started = std::chrono::steady_clock::now();
        ++asked.asked;
        const int fd = loopbackClient(port, "127.0.0.1", 0, 5);
        if (fd >= 0) {
            ::send(fd, "xxxxx16Jul2024\r\n", 16, MSG_NOSIGNAL);
            QByteArray reply;
            char buffer[4096];
            for (ssize_t n; !reply.endsWith(lastLine) && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, n);
            ::close(fd);
            if (reply.endsWith(lastLine)) {
                ++asked.answered;
                const double ms
                    = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                          .count();
                asked.slowestMs = std::max(asked.slowestMs.load(), ms);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
    }
}
