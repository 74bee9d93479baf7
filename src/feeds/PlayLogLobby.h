#pragma once

#include <QObject>
#include <deque>
#include <functional>

class QTimer;

// Connections that have not sent their request yet, held a moment without a
// client of their own: one whose request comes within the grace is handed
// on, the others are closed. A full lobby closes the one waiting longest.
// Holding costs a descriptor and nothing more, so a peer that opens
// connections faster than its rate and says nothing on them costs little
// and takes nobody's slot, while its client that asks is still heard.
class PlayLogLobby : public QObject {
    Q_OBJECT

public:
    static constexpr int GraceMs = 100;
    static constexpr int Capacity = 96;

    // A held connection whose request has come: its descriptor, now the taker's.
    using Spoken = std::function<void(qintptr descriptor)>;
    using Clock = std::function<qint64()>;

    PlayLogLobby(Spoken spoken, Clock clock, QObject* parent = nullptr);
    ~PlayLogLobby() override;

    void hold(qintptr descriptor);
    int size() const { return int(m_held.size()); }
    // Closes every connection held.
    void clear();

    // Hands on the connections whose request has come and closes those whose
    // grace is over; then waits for the next grace to end.
    void tmrLobby_Timer();

private:
    struct Held {
        int fd;
        qint64 sinceMs;
    };
    // Hands `held` on when its request has come, else closes it.
    void leave(const Held& held);
    void waitForNext();

    Spoken m_spoken;
    Clock m_clock;
    std::deque<Held> m_held;
    QTimer* m_grace;
};
