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

void PlayLogLobby::hold(qintptr descriptor, const QHostAddress& peer)
{
    if (m_held.size() >= size_t(Capacity)) {
        const Held oldest = m_held.front();
        m_held.pop_front();
        if (!handedOn(oldest)) ::close(oldest.fd);
    }
    m_held.push_back({ int(descriptor), m_clock(), peer });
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
    // Taken from the lobby before any is offered: the taker may hold another connection meanwhile.
    std::deque<Held> looked;
    looked.swap(m_held);
    std::deque<Held> staying;
    for (const Held& held : looked) {
        if (handedOn(held)) continue;
        if (now - held.sinceMs >= GraceMs)
            ::close(held.fd);
        else
            staying.push_back(held);
    }
    // Those held meanwhile came after the ones staying.
    staying.insert(staying.end(), m_held.begin(), m_held.end());
    m_held = std::move(staying);
    waitForNext();
}

bool PlayLogLobby::handedOn(const Held& held) { return spoken(held.fd) && m_spoken(held.fd, held.peer); }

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
