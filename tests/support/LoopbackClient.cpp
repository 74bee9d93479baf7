/*
 * Opens blocking TCP sockets over loopback. churnConnections() builds on loopbackClient() with its
 * defaults, and a failed attempt is retried at once without being counted.
 */
#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <deque>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int loopbackClient(quint16 port, const char* from, int receiveBytes, int seconds)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting, because TCP settles its window scaling during the handshake.
    if (receiveBytes > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    // On Linux the send time-out also bounds connect().
    const timeval wait { seconds, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void churnConnections(quint16 port, const std::atomic<bool>& stop, std::atomic<int>& made)
{
    std::deque<int> open;
    while (!stop) {
        const int fd = loopbackClient(port);
        if (fd >= 0) {
            open.push_back(fd);
            ++made;
        }
        // The 61st connection pushes out the oldest, which leaves 60 open.
        if (open.size() > 60) {
            ::close(open.front());
            open.pop_front();
        }
    }
    for (int fd : open)
        ::close(fd);
}
