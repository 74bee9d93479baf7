#pragma once

#include "AcceptRate.h"

#include <QHostAddress>
#include <QObject>
#include <functional>

class QSocketNotifier;
class QTimer;

// The play-log service's listening socket. Connections are taken at a bounded
// rate (a burst, then so many a second) and only a few in each turn of the
// event loop, so that a flood of connections costs the program a bounded
// share of a core and the clients already connected are heard in between.
// What waits meanwhile waits in the system's queue, which is kept short: a
// process that floods it waits out the system's own retry, and the queue is
// soon empty again for everyone else.
class PlayLogListener : public QObject {
    Q_OBJECT

public:
    static constexpr int Backlog = 64;
    static constexpr int AcceptsPerTurn = 4;
    static constexpr int AcceptBurst = 32;
    static constexpr int AcceptsPerSecond = 500;
    // A pause before trying again when the system refuses to hand a
    // connection over (no descriptor left, say).
    static constexpr int RefusedPauseMs = 100;

    // A connection taken: its descriptor, now the taker's, and its peer.
    using Taken = std::function<void(qintptr descriptor, const QHostAddress& peer)>;
    using Clock = std::function<qint64()>;
    // How fast connections are taken: a burst, then so many a second.
    struct Rate {
        int burst;
        int perSecond;
    };

    PlayLogListener(Taken taken, Clock clock, QObject* parent = nullptr,
        Rate rate = { AcceptBurst, AcceptsPerSecond });
    ~PlayLogListener() override;

    enum class Listen { Listening, AddressInUse, Failed };
    Listen listen(const QHostAddress& address, quint16 port);
    void close();
    quint16 port() const { return m_port; }
    // The listening socket, -1 while closed (another server may follow it, taking nothing itself).
    int descriptor() const { return m_fd; }
    QString errorString() const { return m_error; }
    // Connections taken since the program started.
    qint64 taken() const { return m_taken; }

    // Takes what waits, as far as the rate allows; then waits for the next
    // connection, or for the rate to allow one.
    void tmrAccept_Timer();

private:
    void waitFor(qint64 ms);

    Taken m_takenBy;
    Clock m_clock;
    AcceptRate m_rate;
    int m_perSecond;
    int m_fd = -1;
    quint16 m_port = 0;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_pause;
    QString m_error;
    qint64 m_taken = 0;
};
