#include "PlayLogService.h"

#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/SafeFileName.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray NoData = QByteArrayLiteral("No Data Found");
// A day's log is far below this; a larger file is not sent.
constexpr qint64 LogLimit = 16 * 1024 * 1024;
// A request is a short text; a client that sends more without a line end is cut off.
constexpr qsizetype RequestLimit = 4096;

}

PlayLogService::PlayLogService(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_quiet(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietMs);
    ErrorTrap::connect(
        m_quiet, &QTimer::timeout, this, QStringLiteral("Unknown error PLOGQ"), [this] { tmrQuiet_Timer(); });
    ErrorTrap::connect(m_server, &QTcpServer::newConnection, this, QStringLiteral("Unknown error PLOGC"),
        [this] { accept(); });
}

PlayLogService::~PlayLogService() { stop(); }

PlayLogService::Start PlayLogService::start(const QHostAddress& address, quint16 port)
{
    m_server->close();
    if (m_server->listen(address, port)) {
        qCInfo(logFeeds) << "play-log service listening on" << address.toString() << m_server->serverPort();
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
    m_quiet->stop();
    m_pending.clear();
    if (m_client) m_client->close();
}

quint16 PlayLogService::port() const { return m_server->serverPort(); }

std::pair<QHostAddress, quint16> PlayLogService::listenAddress(const QString& setting)
{
    const std::pair<QHostAddress, quint16> loopback { QHostAddress::LocalHost, DefaultPort };
    const QString text = setting.trimmed();
    if (text.isEmpty()) return loopback;
    QHostAddress address;
    if (address.setAddress(text)) return { address, DefaultPort };
    const QUrl url(QStringLiteral("tcp://") + text, QUrl::StrictMode);
    if (!url.isValid() || !address.setAddress(url.host()) || url.port(-2) == -2) {
        qCWarning(logFeeds) << "LogServiceAddress is not an address, the service stays on this machine:"
                            << text;
        return loopback;
    }
    return { address, quint16(url.port(DefaultPort)) };
}

void PlayLogService::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // One client at a time: a second one is not served.
        if (m_client && m_client->state() != QAbstractSocket::UnconnectedState) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_client) m_client->deleteLater();
        m_client = socket;
        m_pending.clear();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        ErrorTrap::connect(socket, &QTcpSocket::readyRead, this, QStringLiteral("Unknown error PLOGR"),
            [this] { readClient(); });
        emit event(QStringLiteral("connected 0"));
    }
}

void PlayLogService::readClient()
{
    if (!m_client) return;
    m_pending += m_client->readAll();
    // Every whole line of an arrival is a request of its own.
    for (qsizetype lineEnd = m_pending.indexOf('\n'); lineEnd >= 0; lineEnd = m_pending.indexOf('\n')) {
        m_quiet->stop();
        const QByteArray request = m_pending.left(lineEnd);
        m_pending.remove(0, lineEnd + 1);
        answer(request);
        if (!m_client || m_client->state() != QAbstractSocket::ConnectedState) {
            m_pending.clear();
            return;
        }
    }
    if (m_pending.isEmpty()) return;
    if (m_pending.size() > RequestLimit) {
        m_pending.clear();
        m_client->abort();
        return;
    }
    m_quiet->start();
}

void PlayLogService::tmrQuiet_Timer()
{
    if (m_pending.isEmpty()) return;
    const QByteArray request = m_pending;
    m_pending.clear();
    answer(request);
}

void PlayLogService::answer(const QByteArray& bytes)
{
    if (!m_client) return;
    const QString request = Vb::fromCp1252(bytes).trimmed();
    emit event(request);
    if (request == u"STOP") {
        emit event(QStringLiteral("Disconnected 0"));
        m_client->disconnectFromHost();
        return;
    }
    QByteArray text;
    ErrorTrap::ignore(QStringLiteral("PLOGA"), [&] { text = reply(App.DataFolder, request); });
    m_client->write(text.isEmpty() ? NoData : text);
}

QByteArray PlayLogService::reply(const QString& dataFolder, const QString& request)
{
    const QString name = request.mid(5);
    if (!SafeFileName::isBare(name)) return NoData;
    QFile file(WinPath::toLocal(dataFolder + QStringLiteral("\\PLAYLOGS\\") + name + QStringLiteral(".txt")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return NoData;
    if (file.size() > LogLimit) {
        qCWarning(logFeeds) << "play log too large to send:" << name;
        return NoData;
    }
    const QByteArray bytes = file.readAll();
    QByteArray out;
    // Each line grows by at most two bytes; pages reserved and never written cost nothing.
    out.reserve(2 * bytes.size() + 2);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) end = bytes.size();
        const qsizetype length = end > start && bytes.at(end - 1) == '\r' ? end - 1 - start : end - start;
        out += "\r\n";
        out.append(bytes.constData() + start, length);
        start = next;
    }
    return out;
}
