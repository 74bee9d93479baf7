#include "PlayLogClient.h"

#include "PlayLogReply.h"
#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"

#include <QTcpSocket>
#include <QTimer>

PlayLogClient::PlayLogClient(QTcpSocket* socket, int index, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_index(index)
    , m_quiet(new QTimer(this))
{
    m_socket->setParent(this);
    // Unread requests stay with the client's connection, not here.
    m_socket->setReadBufferSize(RequestLimit);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietMs);
    const QString trap = QStringLiteral("Unknown error PLOGR");
    ErrorTrap::connect(m_quiet, &QTimer::timeout, this, trap, [this] { tmrQuiet_Timer(); });
    ErrorTrap::connect(m_socket, &QTcpSocket::readyRead, this, trap, [this] {
        m_idleTicks = 0;
        readClient();
    });
    ErrorTrap::connect(m_socket, &QTcpSocket::bytesWritten, this, trap, [this] {
        m_idleTicks = 0;
        sendMore();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &PlayLogClient::drop);
}

PlayLogClient::~PlayLogClient() = default;

qint64 PlayLogClient::buffered() const
{
    return m_pending.size() + m_socket->bytesAvailable() + m_socket->bytesToWrite();
}

void PlayLogClient::drop()
{
    if (m_gone) return;
    m_gone = true;
    m_quiet->stop();
    m_reply.reset();
    m_pending.clear();
    m_socket->abort();
    deleteLater();
}

void PlayLogClient::idleTick()
{
    if (!m_gone && ++m_idleTicks >= IdleTicks) drop();
}

void PlayLogClient::readClient()
{
    if (m_gone || m_reply || m_reading) return;
    m_reading = true;
    m_pending += m_socket->readAll();
    // Every whole line is a request of its own, answered before the next is taken.
    for (qsizetype lineEnd = m_pending.indexOf('\n'); lineEnd >= 0 && !m_reply;
         lineEnd = m_pending.indexOf('\n')) {
        m_quiet->stop();
        const QByteArray request = m_pending.left(lineEnd);
        m_pending.remove(0, lineEnd + 1);
        answer(request);
        if (m_gone || m_socket->state() != QAbstractSocket::ConnectedState) {
            m_pending.clear();
            m_reading = false;
            return;
        }
    }
    m_reading = false;
    if (m_reply || m_pending.isEmpty()) return;
    if (m_pending.size() > RequestLimit) {
        drop();
        return;
    }
    m_quiet->start();
}

void PlayLogClient::tmrQuiet_Timer()
{
    if (m_pending.isEmpty() || m_reply || m_gone) return;
    answer(std::exchange(m_pending, {}));
}

void PlayLogClient::answer(const QByteArray& bytes)
{
    const QString request = Vb::fromCp1252(bytes).trimmed();
    emit event(request);
    if (request == u"STOP") {
        emit event(QStringLiteral("Disconnected ") + QString::number(m_index));
        m_socket->disconnectFromHost();
        return;
    }
    m_reply = std::make_unique<PlayLogReply>(App.DataFolder, request);
    sendMore();
}

// The reply goes out a piece at a time, as the client takes it.
void PlayLogClient::sendMore()
{
    while (m_reply && !m_gone && m_socket->bytesToWrite() < PieceBytes) {
        const QByteArray piece = m_reply->next(PieceBytes);
        if (piece.isEmpty()) {
            m_reply.reset();
            readClient();
            return;
        }
        m_socket->write(piece);
    }
}
