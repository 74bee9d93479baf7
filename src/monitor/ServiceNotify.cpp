/*
 * Sends short state lines to the service manager, each as one datagram on a Unix socket.
 * takeFromEnvironment() fills a record shared by the whole process and guarded by a mutex; it has
 * to run before an instance is made, because the constructor decides from that record whether a
 * heartbeat runs. What an instance has to tell goes through notify(), which does nothing without a
 * socket name.
 */
#include "ServiceNotify.h"

#include "MonitorLog.h"

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

struct Manager {
    QByteArray socket; // a path, or "@name" in the abstract namespace
    // In microseconds; 0 means no heartbeat is wanted.
    std::uint64_t watchdogUsec = 0;
};

std::mutex managerMutex;
// Hands out a bare reference, so the caller holds managerMutex for as long as it uses it.
Manager& manager()
{
    static Manager kept;
    return kept;
}

// One datagram to the manager's socket; 0 or the error number. The kernel
// gives the receiver this process's credentials.
int send(const QByteArray& socketName, const QByteArray& state)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The size must stay below that of sun_path, which leaves room for a path's ending zero.
    if (socketName.isEmpty() || size_t(socketName.size()) >= sizeof(address.sun_path)) return EINVAL;
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    // An abstract name is exactly as long as the length says, and a zero too many would make it
    // another name. "@abc" therefore counts four bytes, its "@" turned into a zero, while a path
    // of four bytes counts five.
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(socketName.size()));
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0';
    else
        ++length; // the path's ending zero
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    // MSG_NOSIGNAL makes a broken connection an error to return, not a SIGPIPE that ends the
    // program.
    const ssize_t sent = ::sendto(fd, state.constData(), size_t(state.size()), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&address), length);
    // Kept before close(), which may overwrite errno.
    const int error = sent < 0 ? errno : 0;
    ::close(fd);
    return error;
}

}

void ServiceNotify::takeFromEnvironment()
{
    Manager taken;
    taken.socket = qgetenv("NOTIFY_SOCKET");
    bool number = false;
    const std::uint64_t usec = qgetenv("WATCHDOG_USEC").toULongLong(&number);
    // A watchdog meant for another process (the one that started this) is not this one's.
    const QByteArray watchedPid = qgetenv("WATCHDOG_PID");
    if (number && (watchedPid.isEmpty() || watchedPid.toLongLong() == ::getpid())) taken.watchdogUsec = usec;
    for (const char* name : { "NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID" })
        qunsetenv(name);
    const std::lock_guard lock(managerMutex);
    manager() = std::move(taken);
}

std::uint64_t ServiceNotify::watchdogUsec()
{
    const std::lock_guard lock(managerMutex);
    return manager().watchdogUsec;
}

ServiceNotify::ServiceNotify(QObject* parent)
    : QObject(parent)
{
    const std::uint64_t interval = watchdogUsec();
    if (!managed() || interval == 0) return;
    m_heartbeat = new QTimer(this);
    m_heartbeat->setTimerType(Qt::PreciseTimer);
    // Dividing by 2000 turns microseconds into milliseconds and halves them: 30000000 gives a beat
    // every 15000 ms. The lower bound keeps an interval under 2000 from becoming a timer of 0 ms,
    // the upper one keeps the value within an int.
    m_heartbeat->setInterval(int(std::clamp<std::uint64_t>(interval / 2000, 1, std::uint64_t(INT32_MAX))));
    connect(m_heartbeat, &QTimer::timeout, this, [this] { notify("WATCHDOG=1"); });
    m_heartbeat->start();
}

bool ServiceNotify::managed()
{
    const std::lock_guard lock(managerMutex);
    return !manager().socket.isEmpty();
}

void ServiceNotify::ready()
{
    if (m_ready) return;
    m_ready = true;
    notify("READY=1");
}

void ServiceNotify::stopping() { notify("STOPPING=1"); }

void ServiceNotify::status(const QString& text)
{
    // m_status begins empty, so an empty first text is not sent either.
    if (text == m_status) return;
    m_status = text;
    // One line: a name cannot end the state early.
    notify("STATUS=" + QString(text).replace(u'\n', u' ').toUtf8());
}

void ServiceNotify::notify(const QByteArray& state)
{
    QByteArray socketName;
    {
        const std::lock_guard lock(managerMutex);
        // Copied so that the lock is free again before the send, which may block.
        socketName = manager().socket;
    }
    if (socketName.isEmpty()) return;
    const int error = send(socketName, state);
    // Only the first failure of this instance is logged, and a state that failed is not sent
    // again.
    if (error != 0 && !std::exchange(m_failed, true))
        qCWarning(logMonitor).noquote() << "the service manager did not take" << state.left(20) << ":"
                                        << std::strerror(error);
}
