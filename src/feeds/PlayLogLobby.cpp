#include "PlayLogLobby.h"

#include "platform/ErrorTrap.h"

#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool spoken(int fd)
{
    char first;
    return ::recv(fd, &first, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

}

PlayLogLobby::PlayLogLobby(Spoken spoken, Clock clock, QObject* parent)
    : QObject(parent)
    , m_spoken(std::move(spoken))
    , m_clock(std::move(clock))
    , m_grace(new QTimer(this))
{
    m_grace->setSingleShot(true);
    ErrorTrap::connect(
        m_grace, &QTimer::timeout, this, QStringLiteral("Unknown error PLOGL"), [this] { tmrLobby_Timer(); });
}

PlayLogLobby::~PlayLogLobby() { clear(); }

void PlayLogLobby::hold(qintptr descriptor)
{
    if (m_held.size() >= size_t(Capacity)) {
        const Held oldest = m_held.front();
        m_held.pop_front();
        leave(oldest);
    }
    m_held.push_back({ int(descriptor), m_clock() });
    if (!m_grace->isActive()) waitForNext();
}

void PlayLogLobby::clear()
{
    m_grace->stop();
    for (const Held& held : m_held)
        ::close(held.fd);
    m_held.clear();
}

void PlayLogLobby::tmrLobby_Timer()
{
    const qint64 now = m_clock();
    std::deque<Held> staying;
    std::deque<Held> leaving;
    for (const Held& held : m_held)
        (spoken(held.fd) || now - held.sinceMs >= GraceMs ? leaving : staying).push_back(held);
    m_held = std::move(staying);
    // Handed on after the lobby is in order: the taker may hold another connection meanwhile.
    for (const Held& held : leaving)
        leave(held);
    waitForNext();
}

void PlayLogLobby::leave(const Held& held)
{
    if (spoken(held.fd))
        m_spoken(held.fd);
    else
        ::close(held.fd);
}

void PlayLogLobby::waitForNext()
{
    if (m_held.empty()) {
        m_grace->stop();
        return;
    }
    // Looked at again at the end of the oldest grace, and a few times before it, for requests.
    const qint64 left = m_held.front().sinceMs + GraceMs - m_clock();
    m_grace->start(int(std::clamp<qint64>(left, 1, GraceMs / 5)));
}
