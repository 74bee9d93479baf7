/*
 * Opens a non-blocking listening socket and passes each accepted descriptor, with its peer
 * address, to a callback. The socket notifier and the pause timer both lead to the same accept
 * step, which ends by choosing which of the two will wake it next. The callback may close the
 * listener from inside that step, so the step checks the descriptor again before it goes on.
 */
#include "PlayLogListener.h"

#include "platform/ErrorTrap.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// `address` and `port` as the system takes them; the length used, 0 for neither IPv4 nor IPv6.
socklen_t toSockaddr(const QHostAddress& address, quint16 port, sockaddr_storage* out)
{
    std::memset(out, 0, sizeof *out);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* in = reinterpret_cast<sockaddr_in*>(out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        // toIPv4Address() gives a number in host order, so it is swapped here; the IPv6 bytes
        // below are already in network order and are copied as they are.
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof *in;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        in6->sin6_scope_id = address.scopeId().toUInt();
        return sizeof *in6;
    }
    return 0;
}

}

PlayLogListener::PlayLogListener(Taken taken, Clock clock, QObject* parent, Rate rate)
    : QObject(parent)
    , m_takenBy(std::move(taken))
    , m_clock(std::move(clock))
    , m_rate(rate.burst, rate.perSecond)
    , m_perSecond(std::max(1, rate.perSecond))
    , m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    ErrorTrap::connect(m_pause, &QTimer::timeout, this, QStringLiteral("Unknown error PLOGC"),
        [this] { tmrAccept_Timer(); });
}

PlayLogListener::~PlayLogListener() { close(); }

PlayLogListener::Listen PlayLogListener::listen(const QHostAddress& address, quint16 port)
{
    // Listening again replaces the earlier socket, and a failed attempt leaves the listener
    // closed.
    close();
    sockaddr_storage at {};
    const socklen_t length = toSockaddr(address, port, &at);
    if (length == 0) {
        m_error = QStringLiteral("not an IPv4 or IPv6 address");
        return Listen::Failed;
    }
    const int fd = ::socket(at.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // The chain stops at the first call that fails, so errno belongs to that call. SO_REUSEADDR
    // lets a restart bind while old connections linger in TIME_WAIT, and IPV6_V6ONLY keeps an IPv6
    // socket from taking IPv4 clients too.
    const bool listening = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0
        && (at.ss_family != AF_INET6 || ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) == 0)
        && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), length) == 0 && ::listen(fd, Backlog) == 0;
    // Kept before ::close() below can overwrite it.
    const int error = errno;
    if (!listening) {
        if (fd >= 0) ::close(fd);
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return error == EADDRINUSE ? Listen::AddressInUse : Listen::Failed;
    }
    // For port 0 the system picks a free port, so the real one is read back from the socket.
    sockaddr_storage bound {};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    ErrorTrap::connect(m_notifier, &QSocketNotifier::activated, this, QStringLiteral("Unknown error PLOGC"),
        [this] { tmrAccept_Timer(); });
    return Listen::Listening;
}

void PlayLogListener::close()
{
    m_pause->stop();
    // Closing may come from a connection taken, inside the notice's own signal.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    m_notifier = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

void PlayLogListener::tmrAccept_Timer()
{
    for (int turn = 0; m_fd >= 0 && turn < AcceptsPerTurn; ++turn) {
        const qint64 wait = m_rate.msUntilNext(m_clock());
        // At 500 a second the shortest pause is 4 * 1000 / 500 = 8 ms, so a wait of 2 ms becomes
        // 8, while one of 20 ms stays 20.
        if (wait > 0) {
            // A turn's worth is saved up before the next, rather than a wake for each connection.
            waitFor(std::max<qint64>(wait, AcceptsPerTurn * 1000 / m_perSecond));
            return;
        }
        sockaddr_storage peer {};
        socklen_t length = sizeof peer;
        const int fd
            = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            // Such a failure uses up a turn but none of the rate, which is charged only once a
            // descriptor is in hand.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // The connection stays queued: tried again in a moment, not at once and for ever.
            waitFor(RefusedPauseMs);
            return;
        }
        m_rate.take(m_clock());
        ++m_taken;
        m_takenBy(fd, QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
    }
    // Reached with the queue empty or the turns used up; in the second case the level-triggered
    // notifier fires again on the next pass of the event loop.
    waitFor(0);
}

// Notices from the socket while connections may be taken; the pause timer while the rate allows none.
void PlayLogListener::waitFor(qint64 ms)
{
    // After close() there is no notifier to switch.
    if (m_fd < 0) return;
    m_notifier->setEnabled(ms == 0);
    if (ms > 0)
        m_pause->start(int(ms));
    else
        m_pause->stop();
}
