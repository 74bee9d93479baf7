#include "PlayLogService.h"

#include "ListenAddress.h"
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
        [this](qintptr descriptor, const QHostAddress& peer) {
            ErrorTrap::show(QStringLiteral("Unknown error PLOGC"), [&] { accept(descriptor, peer); });
        },
        [this] { return m_clock(); }, this);
    m_lobby = new PlayLogLobby(
        [this](qintptr descriptor, const QHostAddress& peer) {
            bool taken = false;
            ErrorTrap::show(QStringLiteral("Unknown error PLOGC"),
                [&] { taken = admit(descriptor, peer, Room::OwnPeer); });
            return taken;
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
    for (PlayLogClient* client : live() + waitingInLine())
        client->drop();
    m_clients.clear();
    m_line.clear();
}

quint16 PlayLogService::port() const { return m_listener->port(); }

qint64 PlayLogService::taken() const { return m_listener->taken(); }

void PlayLogService::tmrAccept_Timer() { m_listener->tmrAccept_Timer(); }

void PlayLogService::tmrLobby_Timer() { m_lobby->tmrLobby_Timer(); }

int PlayLogService::waiting() const { return m_lobby->size(); }

namespace {

bool parsePort(const QString& text, quint16* port)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch() || text.toInt() > 65535) return false;
    *port = quint16(text.toInt());
    return true;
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
    if (host.isEmpty() || !ListenAddress::parse(host, &address) || !parsePort(portText, &port)) {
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

QList<PlayLogClient*> PlayLogService::waitingInLine() const
{
    QList<PlayLogClient*> clients;
    for (const QPointer<PlayLogClient>& client : m_line)
        if (client && !client->gone()) clients << client;
    return clients;
}

int PlayLogService::clients() const { return int(live().size() + waitingInLine().size()); }

int PlayLogService::inLine() const { return int(waitingInLine().size()); }

qint64 PlayLogService::bufferedBytes() const
{
    qint64 bytes = 0;
    for (PlayLogClient* client : live() + waitingInLine())
        bytes += client->buffered();
    return bytes;
}

bool PlayLogService::withinPeerRate(const QHostAddress& peer) { return m_peerRates.take(peer, m_clock()); }

void PlayLogService::accept(qintptr descriptor, const QHostAddress& peer)
{
    // A peer beyond its rate waits, and puts out nobody but its own.
    if (!withinPeerRate(peer)) {
        m_lobby->hold(descriptor, peer);
        return;
    }
    if (!admit(descriptor, peer, Room::AnyClient)) {
        qCInfo(logFeeds) << "play-log service: every client is being answered, one more is refused";
        ::close(int(descriptor));
    }
}

namespace {

// The client whose slot a newcomer takes among `clients`, or none: the one
// idle longest, once it has been idle a tick; then the busy one that has had
// the most work done for it past its share; then one only just idle (its
// reply just sent, or just connected and silent), the most work first; the
// oldest of equals. A client in the middle of a reply is never chosen.
PlayLogClient* leaving(const QList<PlayLogClient*>& clients)
{
    PlayLogClient* chosen = nullptr;
    // Lower is chosen first: the kind, then the count that orders within it.
    std::pair<int, qint64> chosenRank;
    for (PlayLogClient* client : clients) {
        std::pair<int, qint64> rank;
        if (client->midReply()) continue;
        if (client->idle() && client->idleTicks() > 0)
            rank = { 0, -client->idleTicks() };
        else if (client->hadShare())
            rank = { 1, -client->work() };
        else if (client->idle())
            rank = { 2, -client->work() };
        else
            continue;
        if (!chosen || rank < chosenRank) {
            chosen = client;
            chosenRank = rank;
        }
    }
    return chosen;
}

}

bool PlayLogService::admit(qintptr descriptor, const QHostAddress& peer, Room room)
{
    QList<PlayLogClient*> clients = live();
    m_clients = { clients.begin(), clients.end() };
    const QList<PlayLogClient*> line = waitingInLine();
    m_line = { line.begin(), line.end() };
    QList<PlayLogClient*> own;
    QList<PlayLogClient*> ownServed;
    for (PlayLogClient* client : clients + line)
        if (client->peer() == peer) own << client;
    for (PlayLogClient* client : clients)
        if (client->peer() == peer) ownServed << client;
    // A peer at its bound makes room among its own.
    if (own.size() >= MostPerPeer) {
        PlayLogClient* giving = leaving(ownServed);
        if (!giving) return false;
        giving->drop();
        clients.removeOne(giving);
    } else if (clients.size() >= MaxClients || !line.isEmpty()) {
        // An idle client gives way; with none, the newcomer waits in line (one
        // that may not put out others only for its own).
        PlayLogClient* giving = leaving(room == Room::OwnPeer ? ownServed : clients);
        if (giving) {
            giving->drop();
            clients.removeOne(giving);
        } else if (room == Room::OwnPeer) {
            return false;
        }
        if (!line.isEmpty() || !giving) {
            if (line.size() >= MostWaiting) return false;
            PlayLogClient* client = newClient(descriptor, peer);
            client->suspend();
            m_line << client;
            takeTurns();
            return true;
        }
    }
    m_clients << newClient(descriptor, peer);
    return true;
}

PlayLogClient* PlayLogService::newClient(qintptr descriptor, const QHostAddress& peer)
{
    const QList<PlayLogClient*> all = live() + waitingInLine();
    // The lowest number no client has.
    int index = 0;
    while (std::any_of(all.begin(), all.end(), [&](PlayLogClient* c) { return c->index() == index; }))
        ++index;
    auto* client = new PlayLogClient(descriptor, peer, index, this);
    connect(client, &PlayLogClient::event, this, &PlayLogService::event);
    connect(client, &PlayLogClient::shareTaken, this, [this, client] { giveTurn(client); });
    // Taken after the client's own work is done: a slot given up inside an admission is the newcomer's.
    connect(client, &PlayLogClient::ended, this, &PlayLogService::takeTurns, Qt::QueuedConnection);
    emit event(QStringLiteral("connected ") + QString::number(index));
    return client;
}

void PlayLogService::giveTurn(PlayLogClient* client)
{
    if (client->suspended() || waitingInLine().isEmpty()) return;
    client->suspend();
    m_clients.removeAll(client);
    m_line << client;
    takeTurns();
}

void PlayLogService::takeTurns()
{
    while (live().size() < MaxClients && !m_line.isEmpty()) {
        const QPointer<PlayLogClient> next = m_line.takeFirst();
        if (!next || next->gone()) continue;
        m_clients << next;
        next->resume();
    }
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
    // Those in line take the slots of the idle, as a newcomer would.
    for (qsizetype waiting = waitingInLine().size(); waiting > 0; --waiting) {
        PlayLogClient* giving = leaving(live());
        if (!giving) break;
        giving->drop();
        m_clients.removeAll(giving);
    }
    takeTurns();
}
