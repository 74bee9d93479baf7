#pragma once

#include "PeerRates.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class PlayLogClient;
class PlayLogListener;
class PlayLogLobby;
class QTimer;

// The play-log query service: clients ask for a play log of PlayLogs by
// name and get its lines, or "No Data Found". A request is five characters of
// any content followed by the log's name without extension, or "STOP", which
// ends the connection. A request ends at a line end, when no byte has come
// for 200 ms or when the client shuts its sending side, so one split over
// several arrivals is answered once, whole.
// Each client is served on its own, so a slow or idle one delays no other. A
// client that sends no whole request within a few seconds of connecting or of
// its last reply is dropped, and so is one that takes nothing of its reply for
// a minute. While every slot is held, a newcomer is answered before an idle
// client is kept: it takes the slot of the client idle longest (for a tick or
// more), one waiting for its next request or one whose reply has stalled;
// with none, that of the busy client that has had the most work done for it
// past its share (see PlayLogClient); then that of one only just idle. A
// client in the middle of a reply it takes is never put out, nor one whose
// request is in hand and not yet answered: with none to put out, the
// newcomer waits in line, and the first busy client that has had its share
// since its turn began gives its slot to the first in line at the end of its
// current piece or reply, and waits at the back of the line, suspended, for
// its next turn. So busy clients take turns, and one that asks now and then
// is answered beside them. No peer holds more than a few slots and places in
// line: its newcomer beyond them takes the slot of one of its own, or none.
// Connections are taken at a bounded rate (PlayLogListener), and each peer
// has a rate of its own: beyond it, a peer's newcomer waits in the lobby
// (PlayLogLobby) and is let in once it has asked and a slot is free for it,
// or one of its own peer's can be given up; it puts out no other peer's
// client. So a peer that opens connections as fast as it can keeps nobody out.
class PlayLogService : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 1616;
    static constexpr int MaxClients = 8;
    // The slots one peer address holds at most: half, so that the station's
    // proof-of-play clients find room beside any one other machine.
    static constexpr int MostPerPeer = MaxClients / 2;
    static constexpr int IdleTickMs = 1000;
    static constexpr int PeerBurst = 32;
    static constexpr int PeerAcceptsPerSecond = 8;
    // The peers whose rates are kept; one rested again is forgotten.
    static constexpr int MostPeers = 256;
    // Clients waiting in line for a slot, at most.
    static constexpr int MostWaiting = MaxClients;

    explicit PlayLogService(QObject* parent = nullptr);
    ~PlayLogService() override;

    enum class Start { Listening, AddressInUse, Failed };
    Start start(const QHostAddress& address, quint16 port);
    void stop();
    quint16 port() const;

    // Where the setting LogServiceAddress says to listen: a full address
    // ("a.b.c.d", an IPv6 address) with an optional port ("a.b.c.d:port",
    // "[IPv6]:port"); empty, or anything else, is reported and is 127.0.0.1:1616.
    static std::pair<QHostAddress, quint16> listenAddress(const QString& setting);

    // The clients connected now (in line too), and what they hold of requests and replies.
    int clients() const;
    // The clients waiting in line for a slot.
    int inLine() const;
    qint64 bufferedBytes() const;
    // Connections taken since the start.
    qint64 taken() const;

    // The clock of the connection rates, in milliseconds; a test's own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Takes waiting connections as far as the rates allow (the listener's notice and timer).
    void tmrAccept_Timer();
    // Lets in the connections of the lobby that have asked, and closes those that waited too long.
    void tmrLobby_Timer();
    // Connections waiting in the lobby.
    int waiting() const;

    // The end of the requests that came without a line end.
    void tmrQuiet_Timer();
    // The idle clock: one tick of PlayLogClient's request and idle counts.
    void tmrIdle_Timer();

signals:
    // What the window's list shows: events and every request received.
    void event(const QString& text);

private:
    // Whose slot a newcomer may take: any client's, or only its own peer's.
    enum class Room { AnyClient, OwnPeer };
    void accept(qintptr descriptor, const QHostAddress& peer);
    // Whether the newcomer got a slot; one that did not still has its descriptor.
    bool admit(qintptr descriptor, const QHostAddress& peer, Room room);
    bool withinPeerRate(const QHostAddress& peer);
    QList<PlayLogClient*> live() const;
    QList<PlayLogClient*> waitingInLine() const;
    PlayLogClient* newClient(qintptr descriptor, const QHostAddress& peer);
    // `client` has had its share: its slot goes to the first in line, if any.
    void giveTurn(PlayLogClient* client);
    // The slots free go to those first in line.
    void takeTurns();

    QElapsedTimer m_started;
    std::function<qint64()> m_clock;
    PlayLogListener* m_listener;
    PlayLogLobby* m_lobby;
    QTimer* m_idle;
    QList<QPointer<PlayLogClient>> m_clients;
    QList<QPointer<PlayLogClient>> m_line;
    PeerRates m_peerRates;
};
