#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <memory>

class PlayLogConnection;
class PlayLogReply;

// One client of the play-log service, served on its own. Its requests are
// taken one at a time: while a reply is on its way nothing more is read from
// the client, so a client that asks and never reads fills its own connection
// and not the program's memory. What it holds is bounded: a request and
// about two pieces of a reply. A client is paced:
// a few requests at once, then a few a second, so one that asks as fast as
// it reads takes no more of the program than a play-log query needs. A
// client that ends its sending side is answered in full before it goes.
// A client is idle while it has no request in hand, and while its reply has
// not moved for a couple of seconds: an idle client gives way to a newcomer.
// Its share of the slot is the work done for it (requests answered, pieces of
// replies taken), not the time it has held it: one with requests waiting for
// their pace has had its share once its first few are answered and gives way
// too, while one in the middle of a reply that it takes keeps its slot until
// the reply is sent or stalls. A client that has had its share of work since
// its turn began says so at the end of each piece and of each reply
// (shareTaken), so that the service may give its slot to one waiting: it is
// then suspended, sending and reading nothing, until its next turn, when it
// goes on where it stopped.
class PlayLogClient : public QObject {
    Q_OBJECT

public:
    static constexpr int QuietMs = 200;
    static constexpr qsizetype RequestLimit = 4096;
    static constexpr qint64 PieceBytes = 64 * 1024;
    // The most one client holds: its requests and the reply on its way.
    static constexpr qint64 BufferLimit = 2 * RequestLimit + 4 * PieceBytes;
    // Ticks of the service's idle clock (one a second) within which a client
    // sends a whole request, after it connects and after each reply.
    static constexpr int RequestTicks = 5;
    // Ticks without the client taking a byte of its reply that make it idle,
    // and that end it.
    static constexpr int StalledTicks = 2;
    static constexpr int IdleTicks = 60;
    // Requests answered at once, and then each second.
    static constexpr int RequestBurst = 4;
    static constexpr int RequestsPerSecond = 4;
    // The work (requests answered and pieces taken) after which a busy client
    // gives way to a newcomer: its first burst of answers.
    static constexpr qint64 ShareWork = RequestBurst;

    PlayLogClient(qintptr descriptor, const QHostAddress& peer, int index, QObject* parent = nullptr);
    ~PlayLogClient() override;

    int index() const { return m_index; }
    const QHostAddress& peer() const { return m_peer; }
    bool gone() const { return m_gone; }
    qint64 buffered() const;
    // Neither a request nor a reply in hand: the client holds its slot for nothing yet.
    bool awaitingRequest() const;
    // Waiting for a request, or its reply stalled: its slot may go to a newcomer.
    bool idle() const;
    // Ticks of the idle clock it has been waiting for a request, or its reply has not moved.
    int idleTicks() const;
    // A reply in hand, or on its way (in the system's buffers too), that the
    // client takes: its slot is not given away.
    bool midReply() const;
    // Requests answered and pieces of replies taken.
    qint64 work() const;
    // Requests waiting for their pace after its share of work: its slot may go to a newcomer.
    bool hadShare() const { return !m_gone && m_pace->isActive() && work() >= ShareWork; }
    // The work done for it since its turn began.
    qint64 turnWork() const { return work() - m_workAtTurn; }

    // Its turn ends: nothing more is sent or read until resume().
    void suspend();
    // Its turn begins: it goes on where it stopped.
    void resume();
    bool suspended() const { return m_suspended; }

    // The end of a request that came without a line end (the quiet timer).
    void tmrQuiet_Timer();
    // One tick of the service's idle clock; a client idle too long is dropped.
    void idleTick();
    // Ends the connection at once.
    void drop();

signals:
    // What the service's list shows: events and every request received.
    void event(const QString& text);
    // A piece or a reply has gone and its share of work is done: it may be suspended meanwhile.
    void shareTaken();
    // The client is gone (drop()): its slot is free.
    void ended();

private:
    void readClient();
    void takeRequests();
    bool takeTurn();
    void answer(const QByteArray& request);
    void sendMore();
    // Tells the share taken, once it is; whether the client was suspended meanwhile.
    bool offerTurn();
    void inputEnded();

    PlayLogConnection* m_connection;
    QHostAddress m_peer;
    int m_index;
    QByteArray m_pending;
    QTimer* m_quiet;
    QTimer* m_pace;
    std::unique_ptr<PlayLogReply> m_reply;
    QElapsedTimer m_clock;
    double m_turns = RequestBurst;
    qint64 m_turnsAtMs = 0;
    int m_requestTicks = 0;
    int m_idleTicks = 0;
    qint64 m_answered = 0;
    qint64 m_lastUnsent = 0;
    qint64 m_workAtTurn = 0;
    bool m_suspended = false;
    bool m_reading = false;
    bool m_inputEnded = false;
    bool m_restIsWhole = false;
    bool m_closing = false;
    bool m_gone = false;
};
