#include "PlayLogService.h"

#include "PlayLogClient.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

// Hands each connection over as its descriptor.
class Listener : public QTcpServer {
public:
    Listener(std::function<void(qintptr)> accepted, QObject* parent)
        : QTcpServer(parent)
        , m_accepted(std::move(accepted))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_accepted(descriptor); }

private:
    std::function<void(qintptr)> m_accepted;
};

}

PlayLogService::PlayLogService(QObject* parent)
    : QObject(parent)
    , m_idle(new QTimer(this))
{
    m_server = new Listener(
        [this](qintptr descriptor) {
            ErrorTrap::show(QStringLiteral("Unknown error PLOGC"), [&] { accept(descriptor); });
        },
        this);
    m_idle->setInterval(IdleTickMs);
    ErrorTrap::connect(
        m_idle, &QTimer::timeout, this, QStringLiteral("Unknown error PLOGI"), [this] { tmrIdle_Timer(); });
}

PlayLogService::~PlayLogService() { stop(); }

PlayLogService::Start PlayLogService::start(const QHostAddress& address, quint16 port)
{
    m_server->close();
    if (m_server->listen(address, port)) {
        qCInfo(logFeeds) << "play-log service listening on" << address.toString() << m_server->serverPort();
        m_idle->start();
        emit event(QStringLiteral("Port Opened..."));
        return Start::Listening;
    }
    qCWarning(logFeeds) << "play-log service cannot listen on" << address.toString() << port
                        << m_server->errorString();
    return m_server->serverError() == QAbstractSocket::AddressInUseError ? Start::AddressInUse
                                                                         : Start::Failed;
}

void PlayLogService::stop()
{
    m_server->close();
    m_idle->stop();
    for (PlayLogClient* client : live())
        client->drop();
    m_clients.clear();
}

quint16 PlayLogService::port() const { return m_server->serverPort(); }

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

void PlayLogService::accept(qintptr descriptor)
{
    QList<PlayLogClient*> clients = live();
    // A full service makes room by dropping the oldest client that is
    // waiting without a request: only clients being answered keep a
    // newcomer out.
    if (clients.size() >= MaxClients) {
        const auto waiting = std::find_if(
            clients.begin(), clients.end(), [](PlayLogClient* c) { return c->awaitingRequest(); });
        if (waiting != clients.end()) {
            (*waiting)->drop();
            clients.erase(waiting);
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
