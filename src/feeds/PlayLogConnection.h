#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// One TCP connection of the play-log service over its descriptor. Unlike a
// QTcpSocket it keeps sending after the client has shut its sending side, so
// a client that asks and half-closes still gets its reply. Nothing is read
// ahead: bytes are taken from the connection only when asked for, and read
// notices come only while reading is wanted.
class PlayLogConnection : public QObject {
    Q_OBJECT

public:
    // What the system holds of a reply on its way (it reserves as much again for its own use).
    static constexpr int SendBufferBytes = 128 * 1024;

    PlayLogConnection(qintptr descriptor, QObject* parent = nullptr);
    ~PlayLogConnection() override;

    // Whether readable() is to be signalled.
    void setReading(bool wanted);
    // Up to `most` bytes that have arrived; empty when none have.
    QByteArray read(qsizetype most);
    void write(const QByteArray& bytes);
    qint64 bytesToWrite() const { return m_out.size(); }
    // Bytes the system has taken from what was written.
    qint64 sent() const { return m_sent; }
    // Bytes the system has taken and not sent yet: the client has not made room for them.
    qint64 unsent() const;
    // Closes once everything written has gone.
    void finish();
    // Closes now, resetting the connection.
    void abort();

signals:
    void readable();
    // The client shut its sending side.
    void inputEnded();
    void bytesWritten();
    // The connection is closed, by finish(), abort() or a failure.
    void closed();

private:
    qint64 flush();
    void close(bool graceful);

    int m_fd;
    QSocketNotifier* m_readNotifier;
    QSocketNotifier* m_writeNotifier;
    QByteArray m_out;
    qint64 m_sent = 0;
    bool m_inputEnded = false;
    bool m_finishing = false;
};
