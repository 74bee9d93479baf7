#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A service manager's notify socket of a test's own: a datagram socket in a
// folder of its own, given to the program as NOTIFY_SOCKET; it keeps every
// message with when it came (ms since the socket was made) and who sent it.
class NotifySocket {
public:
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    QString path() const { return m_path; }
    bool ready() const { return m_fd >= 0; }

    struct Message {
        QByteArray text;
        qint64 atMs = 0;
        qint64 senderPid = -1; // as the kernel told it
    };
    // Reads what has come, without waiting, and answers every message so far.
    const QList<Message>& messages();
    // The times of the messages that are `text`.
    QList<qint64> times(const QByteArray& text);
    qint64 nowMs() const { return m_clock.elapsed(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_fd = -1;
    QElapsedTimer m_clock;
    QList<Message> m_messages;
};
