#include "PlayLogConnection.h"

#include <QSocketNotifier>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

PlayLogConnection::PlayLogConnection(qintptr descriptor, QObject* parent)
    : QObject(parent)
    , m_fd(int(descriptor))
    , m_readNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , m_writeNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
{
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    // The system's own buffer would grow to megabytes, and a client that has
    // stopped taking its reply would seem to take it while that fills.
    const int sendBuffer = SendBufferBytes;
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] {
        // Notices are level-triggered: the reader takes the bytes or stops reading.
        if (m_fd < 0) return;
        char probe;
        const ssize_t n = ::recv(m_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            emit readable();
        } else if (n == 0) {
            m_inputEnded = true;
            m_readNotifier->setEnabled(false);
            emit inputEnded();
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            close(false);
        }
    });
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        if (flush() > 0) emit bytesWritten();
    });
}

PlayLogConnection::~PlayLogConnection()
{
    if (m_fd < 0) return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_fd);
}

void PlayLogConnection::setReading(bool wanted)
{
    if (m_fd >= 0) m_readNotifier->setEnabled(wanted && !m_inputEnded);
}

QByteArray PlayLogConnection::read(qsizetype most)
{
    QByteArray bytes(most, Qt::Uninitialized);
    const ssize_t n = m_fd < 0 ? -1 : ::recv(m_fd, bytes.data(), size_t(most), MSG_DONTWAIT);
    bytes.resize(n > 0 ? n : 0);
    return bytes;
}

qint64 PlayLogConnection::unsent() const
{
    int bytes = 0;
    return m_fd >= 0 && ::ioctl(m_fd, SIOCOUTQNSD, &bytes) == 0 ? bytes : 0;
}

void PlayLogConnection::write(const QByteArray& bytes)
{
    if (m_fd < 0) return;
    m_out += bytes;
    flush();
}

// Sends what it can without waiting; the bytes sent.
qint64 PlayLogConnection::flush()
{
    qint64 sent = 0;
    while (m_fd >= 0 && sent < m_out.size()) {
        const ssize_t n = ::send(
            m_fd, m_out.constData() + sent, size_t(m_out.size() - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        close(false);
        return sent;
    }
    m_out.remove(0, sent);
    m_sent += sent;
    m_writeNotifier->setEnabled(!m_out.isEmpty());
    if (m_finishing && m_out.isEmpty()) close(true);
    return sent;
}

void PlayLogConnection::finish()
{
    m_finishing = true;
    if (m_out.isEmpty()) close(true);
}

void PlayLogConnection::abort()
{
    // A reset, not an end: a client cut off in a reply must not take what it got for the whole log.
    if (m_fd >= 0) {
        const linger reset { 1, 0 };
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    close(false);
}

void PlayLogConnection::close(bool graceful)
{
    if (m_fd < 0) return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    // Unread bytes at the close would reset the connection, and the client
    // could lose the replies it has not read yet: a few are taken first.
    if (graceful) {
        ::shutdown(m_fd, SHUT_WR);
        char sink[4096];
        for (int pass = 0; pass < 16 && ::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++pass) { }
    }
    ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    emit closed();
}
