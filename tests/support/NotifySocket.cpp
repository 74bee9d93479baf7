/*
 * Receives service notifications on a Unix datagram socket. The constructor leaves m_fd at -1 if a
 * step fails, which ready() reports. Nothing is read in the background: messages() drains the
 * socket and stamps what it finds, so a test that checks times must call it often.
 */
#include "NotifySocket.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

NotifySocket::NotifySocket()
    : m_path(m_dir.filePath("notify"))
{
    m_clock.start();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray local = m_path.toLocal8Bit();
    // The path must leave room for the closing zero, which the zeroed address supplies.
    if (size_t(local.size()) >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
    // Non-blocking, so that the loop in messages() ends once the queue is empty.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return;
    }
    // Asks the kernel to attach the sender's credentials to each message.
    const int passCredentials = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &passCredentials, sizeof(passCredentials));
    m_fd = fd;
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0) ::close(m_fd);
}

const QList<NotifySocket::Message>& NotifySocket::messages()
{
    char buffer[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        iovec part { buffer, sizeof(buffer) };
        msghdr header {};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof(control);
        // Without a socket this takes the same way out as an empty queue.
        const ssize_t got = m_fd >= 0 ? ::recvmsg(m_fd, &header, 0) : -1;
        if (got < 0) break;
        qint64 pid = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials;
                std::memcpy(&credentials, CMSG_DATA(c), sizeof(credentials));
                pid = credentials.pid;
            }
        // One message may carry several lines of state.
        for (const QByteArray& line : QByteArray(buffer, got).split('\n'))
            if (!line.isEmpty()) m_messages << Message { line, m_clock.elapsed(), pid };
    }
    return m_messages;
}

// Reads new messages first, then matches whole lines, so "READY" does not find "READY=1".
QList<qint64> NotifySocket::times(const QByteArray& text)
{
    QList<qint64> at;
    for (const Message& message : messages())
        if (message.text == text) at << message.atMs;
    return at;
}
