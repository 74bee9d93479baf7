#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

class PlayLogReply;
class QTcpSocket;
class QTimer;

// One client of the play-log service, served on its own. Its requests are
// taken one at a time: while a reply is on its way nothing more is read from
// the client, so a client that asks and never reads fills its own connection
// and not the program's memory. What it holds is bounded: a request, the
// socket's read buffer and about two pieces of a reply.
class PlayLogClient : public QObject {
    Q_OBJECT

public:
    static constexpr int QuietMs = 200;
    static constexpr qsizetype RequestLimit = 4096;
    static constexpr qint64 PieceBytes = 64 * 1024;
    // The most one client holds: its requests and the reply on its way.
    static constexpr qint64 BufferLimit = 2 * RequestLimit + 4 * PieceBytes;
    // Ticks of the service's idle clock without a byte either way that end a client.
    static constexpr int IdleTicks = 6;

    PlayLogClient(QTcpSocket* socket, int index, QObject* parent = nullptr);
    ~PlayLogClient() override;

    int index() const { return m_index; }
    bool gone() const { return m_gone; }
    qint64 buffered() const;

    // The end of a request that came without a line end (the quiet timer).
    void tmrQuiet_Timer();
    // One tick of the service's idle clock; a client idle too long is dropped.
    void idleTick();
    // Ends the connection at once.
    void drop();

signals:
    // What the service's list shows: events and every request received.
    void event(const QString& text);

private:
    void readClient();
    void answer(const QByteArray& request);
    void sendMore();

    QTcpSocket* m_socket;
    int m_index;
    QByteArray m_pending;
    QTimer* m_quiet;
    std::unique_ptr<PlayLogReply> m_reply;
    int m_idleTicks = 0;
    bool m_reading = false;
    bool m_gone = false;
};
