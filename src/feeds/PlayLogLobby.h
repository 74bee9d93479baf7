#pragma once

#include <QHostAddress>
#include <QObject>
#include <deque>
#include <functional>

class QTimer;

// Connections held a moment without a client of their own: one that has
// sent its request is offered a slot at each look, and the taker says
// whether there is room for it; those not taken within the grace are closed.
// A full lobby closes the one waiting longest. Holding costs a descriptor
// and nothing more, so a peer that opens connections faster than its rate
// costs little and takes nobody's slot, while its client that asks is still
// heard once there is room.
class PlayLogLobby : public QObject {
    Q_OBJECT

public:
    static constexpr int GraceMs = 100;
    static constexpr int Capacity = 96;

    // A held connection whose request has come; true when the taker took its
    // descriptor, false when it stays held.
    using Spoken = std::function<bool(qintptr descriptor, const QHostAddress& peer)>;
    using Clock = std::function<qint64()>;

    PlayLogLobby(Spoken spoken, Clock clock, QObject* parent = nullptr);
    ~PlayLogLobby() override;

    void hold(qintptr descriptor, const QHostAddress& peer);
    int size() const { return int(m_held.size()); }
    // Closes every connection held.
    void clear();

    // Hands on the connections whose request has come and that are taken,
    // and closes those whose grace is over; then waits for the next look.
    void tmrLobby_Timer();

private:
    struct Held {
        int fd;
        qint64 sinceMs;
        QHostAddress peer;
    };
    // Whether `held` was handed on: its request has come and it was taken.
    bool handedOn(const Held& held);
    void waitForNext();

    Spoken m_spoken;
    Clock m_clock;
    std::deque<Held> m_held;
    QTimer* m_grace;
};
