#include "PlayLogClient.h"

#include "PlayLogConnection.h"
#include "PlayLogReply.h"
#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

PlayLogClient::PlayLogClient(qintptr descriptor, const QHostAddress& peer, int index, QObject* parent)
    : QObject(parent)
    , m_connection(new PlayLogConnection(descriptor, this))
    , m_peer(peer)
    , m_index(index)
    , m_quiet(new QTimer(this))
    , m_pace(new QTimer(this))
{
    m_clock.start();
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietMs);
    m_pace->setSingleShot(true);
    const QString trap = QStringLiteral("Unknown error PLOGR");
    ErrorTrap::connect(m_quiet, &QTimer::timeout, this, trap, [this] { tmrQuiet_Timer(); });
    ErrorTrap::connect(m_pace, &QTimer::timeout, this, trap, [this] { readClient(); });
    ErrorTrap::connect(m_connection, &PlayLogConnection::readable, this, trap, [this] { readClient(); });
    ErrorTrap::connect(m_connection, &PlayLogConnection::inputEnded, this, trap, [this] { inputEnded(); });
    ErrorTrap::connect(m_connection, &PlayLogConnection::bytesWritten, this, trap, [this] {
        m_idleTicks = 0;
        sendMore();
    });
    connect(m_connection, &PlayLogConnection::closed, this, &PlayLogClient::drop);
    m_connection->setReading(true);
}

PlayLogClient::~PlayLogClient() = default;

qint64 PlayLogClient::buffered() const { return m_pending.size() + m_connection->bytesToWrite(); }

bool PlayLogClient::awaitingRequest() const
{
    return !m_gone && !m_closing && !m_reply && !m_pace->isActive() && m_connection->bytesToWrite() == 0;
}

bool PlayLogClient::idle() const
{
    return awaitingRequest() || (!m_gone && !m_pace->isActive() && m_idleTicks >= StalledTicks);
}

bool PlayLogClient::midReply() const
{
    return !m_gone && (m_reply || m_connection->bytesToWrite() > 0 || m_connection->unsent() > 0)
        && m_idleTicks < StalledTicks;
}

qint64 PlayLogClient::work() const { return m_answered + m_connection->sent() / PieceBytes; }

int PlayLogClient::idleTicks() const { return awaitingRequest() ? m_requestTicks : m_idleTicks; }

void PlayLogClient::drop()
{
    if (m_gone) return;
    m_gone = true;
    m_quiet->stop();
    m_pace->stop();
    m_reply.reset();
    m_pending.clear();
    m_connection->abort();
    deleteLater();
    emit ended();
}

void PlayLogClient::suspend()
{
    if (m_gone) return;
    m_suspended = true;
    m_connection->setReading(false);
}

void PlayLogClient::resume()
{
    if (m_gone || !m_suspended) return;
    m_suspended = false;
    m_workAtTurn = work();
    m_idleTicks = 0;
    m_requestTicks = 0;
    if (m_reply)
        sendMore();
    else
        readClient();
}

bool PlayLogClient::offerTurn()
{
    if (turnWork() < ShareWork) return false;
    emit shareTaken();
    return m_suspended || m_gone;
}

// A client waiting to be paced has its request; one still taking its reply
// is idle only while it takes nothing.
void PlayLogClient::idleTick()
{
    if (m_gone || m_suspended) return;
    if (awaitingRequest()) {
        // The end of the last reply, still in the system's buffers, stalls when it does not move.
        const qint64 unsent = m_connection->unsent();
        m_idleTicks = unsent > 0 && unsent >= m_lastUnsent ? m_idleTicks + 1 : 0;
        m_lastUnsent = unsent;
        if (++m_requestTicks >= RequestTicks) drop();
    } else if (!m_pace->isActive() && ++m_idleTicks >= IdleTicks) {
        drop();
    }
}

void PlayLogClient::readClient()
{
    takeRequests();
    // Bytes wait in the connection while a request is in hand, and while its turn waits.
    if (!m_gone) m_connection->setReading(!m_closing && !m_reply && !m_pace->isActive() && !m_suspended);
}

void PlayLogClient::takeRequests()
{
    if (m_gone || m_closing || m_reply || m_reading || m_pace->isActive() || m_suspended) return;
    m_reading = true;
    // One byte past the limit tells a request that is too long.
    if (m_pending.size() <= RequestLimit)
        m_pending += m_connection->read(RequestLimit + 1 - m_pending.size());
    // Every whole line is a request of its own, answered before the next is
    // taken; so is what came before a quiet stretch or the end of the input.
    while (!m_gone && !m_closing && !m_reply && !m_pending.isEmpty()) {
        const qsizetype lineEnd = m_pending.indexOf('\n');
        if (lineEnd < 0 && !m_restIsWhole) break;
        if (!takeTurn()) break;
        m_quiet->stop();
        const qsizetype taken = lineEnd < 0 ? m_pending.size() : lineEnd + 1;
        const QByteArray request = m_pending.left(lineEnd < 0 ? taken : lineEnd);
        m_pending.remove(0, taken);
        m_restIsWhole = m_inputEnded;
        answer(request);
    }
    m_reading = false;
    if (m_gone || m_closing || m_reply || m_pace->isActive()) return;
    if (m_inputEnded) {
        // Every request is answered: the connection ends once the replies are out.
        m_closing = true;
        m_connection->finish();
        return;
    }
    if (m_pending.isEmpty()) return;
    if (m_pending.size() > RequestLimit) {
        drop();
        return;
    }
    m_quiet->start();
}

// A turn for the next request, or the pace timer set for when there is one.
bool PlayLogClient::takeTurn()
{
    const qint64 now = m_clock.elapsed();
    m_turns = std::min<double>(RequestBurst, m_turns + double(now - m_turnsAtMs) * RequestsPerSecond / 1000);
    m_turnsAtMs = now;
    if (m_turns >= 1) {
        m_turns -= 1;
        return true;
    }
    m_pace->start(int(std::ceil((1 - m_turns) * 1000 / RequestsPerSecond)));
    return false;
}

void PlayLogClient::tmrQuiet_Timer()
{
    if (m_pending.isEmpty() || m_reply || m_gone) return;
    m_restIsWhole = true;
    readClient();
}

void PlayLogClient::inputEnded()
{
    m_inputEnded = true;
    m_restIsWhole = true;
    readClient();
}

void PlayLogClient::answer(const QByteArray& bytes)
{
    const QString request = Vb::fromCp1252(bytes).trimmed();
    emit event(request);
    m_requestTicks = 0;
    m_idleTicks = 0;
    if (request == u"STOP") {
        emit event(QStringLiteral("Disconnected ") + QString::number(m_index));
        m_closing = true;
        m_pending.clear();
        m_connection->finish();
        return;
    }
    m_reply = std::make_unique<PlayLogReply>(App.DataFolder, request);
    sendMore();
}

// The reply goes out a piece at a time, as the client takes it.
void PlayLogClient::sendMore()
{
    while (m_reply && !m_gone && !m_suspended && m_connection->bytesToWrite() < PieceBytes) {
        const QByteArray piece = m_reply->next(PieceBytes);
        if (piece.isEmpty()) {
            m_reply.reset();
            ++m_answered;
            m_lastUnsent = m_connection->unsent();
            m_requestTicks = 0;
            if (!offerTurn()) readClient();
            return;
        }
        m_connection->write(piece);
        if (offerTurn()) return;
    }
}
