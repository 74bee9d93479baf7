#include "PlayLogService.h"

#include "PlayLogClient.h"
#include "PlayLogListener.h"
#include "PlayLogLobby.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"

#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

// A client in the lobby is not pushed out before its grace is over by the
// connections taken meanwhile.
static_assert(PlayLogLobby::Capacity
    >= PlayLogListener::AcceptBurst + PlayLogListener::AcceptsPerSecond * PlayLogLobby::GraceMs / 1000);

PlayLogService::PlayLogService(QObject* parent)
    : QObject(parent)
    , m_idle(new QTimer(this))
    , m_peerRates(PeerBurst, PeerAcceptsPerSecond, MostPeers)
{
    m_started.start();
    m_clock = [this] { return m_started.elapsed(); };
    m_listener = new PlayLogListener(
        [this](qintptr descriptor, const QHostAddress& peer, bool spoken) {
            ErrorTrap::show(QStringLiteral("Unknown error PLOGC"), [&] { accept(descriptor, peer, spoken); });
        },
        [this] { return m_clock(); }, this);
    m_lobby = new PlayLogLobby(
        [this](qintptr descriptor) {
            ErrorTrap::show(QStringLiteral("Unknown error PLOGC"), [&] { admit(descriptor); });
        },
        [this] { return m_clock(); }, this);
    m_idle->setInterval(IdleTickMs);
    ErrorTrap::connect(
        m_idle, &QTimer::timeout, this, QStringLiteral("Unknown error PLOGI"), [this] { tmrIdle_Timer(); });
}

PlayLogService::~PlayLogService() { stop(); }

PlayLogService::Start PlayLogService::start(const QHostAddress& address, quint16 port)
{
    const PlayLogListener::Listen listening = m_listener->listen(address, port);
    if (listening == PlayLogListener::Listen::Listening) {
        qCInfo(logFeeds) << "play-log service listening on" << address.toString() << m_listener->port();
        m_idle->start();
        emit event(QStringLiteral("Port Opened..."));
        return Start::Listening;
    }
    qCWarning(logFeeds) << "play-log service cannot listen on" << address.toString() << port
                        << m_listener->errorString();
    return listening == PlayLogListener::Listen::AddressInUse ? Start::AddressInUse : Start::Failed;
}

void PlayLogService::stop()
{
    m_listener->close();
    m_lobby->clear();
    m_idle->stop();
    for (PlayLogClient* client : live())
        client->drop();
    m_clients.clear();
}

quint16 PlayLogService::port() const { return m_listener->port(); }

qint64 PlayLogService::taken() const { return m_listener->taken(); }

void PlayLogService::tmrAccept_Timer() { m_listener->tmrAccept_Timer(); }

void PlayLogService::tmrLobby_Timer() { m_lobby->tmrLobby_Timer(); }

int PlayLogService::waiting() const { return m_lobby->size(); }

namespace {

// Four decimal numbers of 0-255 and no short form: "0", "1616" or "1.2.3" are
// addresses to the system's parser, but not what anyone means by them.
bool fullIpv4(const QString& text)
{
    static const QRegularExpression quad(QStringLiteral(
        "^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = quad.match(text);
    if (!match.hasMatch()) return false;
    for (int part = 1; part <= 4; ++part)
        if (match.captured(part).toInt() > 255) return false;
    return true;
}

bool parsePort(const QString& text, quint16* port)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch() || text.toInt() > 65535) return false;
    *port = quint16(text.toInt());
    return true;
}

bool parseAddress(const QString& text, QHostAddress* address)
{
    if (text.contains(u':'))
        return address->setAddress(text) && address->protocol() == QAbstractSocket::IPv6Protocol;
    return fullIpv4(text) && address->setAddress(text);
}

}

std::pair<QHostAddress, quint16> PlayLogService::listenAddress(const QString& setting)
{
    const std::pair<QHostAddress, quint16> loopback { QHostAddress::LocalHost, DefaultPort };
    const QString text = setting.trimmed();
    if (text.isEmpty()) return loopback;
    // "a.b.c.d", "a.b.c.d:port", an IPv6 address, or "[IPv6]:port".
    QString host = text;
    QString portText;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        host = text.mid(1, close - 1);
        const QString rest = close < 0 ? QString() : text.mid(close + 1);
        if (close < 0 || !(rest.isEmpty() || rest.startsWith(u':'))) host.clear();
        portText = rest.mid(1);
        if (rest.isEmpty()) portText = QString::number(DefaultPort);
    } else if (text.count(u':') == 1) {
        host = text.section(u':', 0, 0);
        portText = text.section(u':', 1);
    } else {
        portText = QString::number(DefaultPort);
    }
    QHostAddress address;
    quint16 port = 0;
    if (host.isEmpty() || !parseAddress(host, &address) || !parsePort(portText, &port)) {
        qCWarning(logFeeds) << "LogServiceAddress is not a full address, the service stays on this machine:"
                            << text;
        return loopback;
    }
    return { address, port };
}

QList<PlayLogClient*> PlayLogService::live() const
{
    QList<PlayLogClient*> clients;
    for (const QPointer<PlayLogClient>& client : m_clients)
        if (client && !client->gone()) clients << client;
    return clients;
}

int PlayLogService::clients() const { return int(live().size()); }

qint64 PlayLogService::bufferedBytes() const
{
    qint64 bytes = 0;
    for (PlayLogClient* client : live())
        bytes += client->buffered();
    return bytes;
}

bool PlayLogService::withinPeerRate(const QHostAddress& peer) { return m_peerRates.take(peer, m_clock()); }

void PlayLogService::accept(qintptr descriptor, const QHostAddress& peer, bool spoken)
{
    // A peer beyond its rate is let in once it asks: one that only opens
    // connections never does.
    if (!withinPeerRate(peer) && !spoken) {
        m_lobby->hold(descriptor);
        return;
    }
    admit(descriptor);
}

void PlayLogService::admit(qintptr descriptor)
{
    QList<PlayLogClient*> clients = live();
    // A full service makes room by dropping the client idle longest or,
    // with none idle, the one that has held its slot longest past its share;
    // the oldest of equals.
    if (clients.size() >= MaxClients) {
        auto idlest = clients.end();
        auto longest = clients.end();
        for (auto c = clients.begin(); c != clients.end(); ++c) {
            if ((*c)->idle() && (idlest == clients.end() || (*c)->idleTicks() > (*idlest)->idleTicks()))
                idlest = c;
            if ((*c)->hadShare() && (longest == clients.end() || (*c)->heldTicks() > (*longest)->heldTicks()))
                longest = c;
        }
        const auto leaving = idlest != clients.end() ? idlest : longest;
        if (leaving != clients.end()) {
            (*leaving)->drop();
            clients.erase(leaving);
        }
    }
    m_clients = { clients.begin(), clients.end() };
    if (clients.size() >= MaxClients) {
        qCInfo(logFeeds) << "play-log service: every client is being answered, one more is refused";
        ::close(int(descriptor));
        return;
    }
    // The lowest number no client has.
    int index = 0;
    while (std::any_of(clients.begin(), clients.end(), [&](PlayLogClient* c) { return c->index() == index; }))
        ++index;
    auto* client = new PlayLogClient(descriptor, index, this);
    connect(client, &PlayLogClient::event, this, &PlayLogService::event);
    m_clients << client;
    emit event(QStringLiteral("connected ") + QString::number(index));
}

void PlayLogService::tmrQuiet_Timer()
{
    for (PlayLogClient* client : live())
        client->tmrQuiet_Timer();
}

void PlayLogService::tmrIdle_Timer()
{
    for (PlayLogClient* client : live())
        client->idleTick();
}
