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
    if (size_t(local.size()) >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, local.constData(), size_t(local.size()));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0) ::close(m_fd);
}

const QList<NotifySocket::Message>& NotifySocket::messages()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = m_fd >= 0 ? ::recv(m_fd, buffer, sizeof(buffer), 0) : -1;
        if (got < 0) break;
        // One message may carry several lines of state.
        for (const QByteArray& line : QByteArray(buffer, got).split('\n'))
            if (!line.isEmpty()) m_messages << Message { line, m_clock.elapsed() };
    }
    return m_messages;
}

QList<qint64> NotifySocket::times(const QByteArray& text)
{
    QList<qint64> at;
    for (const Message& message : messages())
        if (message.text == text) at << message.atMs;
    return at;
}
