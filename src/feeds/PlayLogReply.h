#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

// The reply to one request of the play-log service, made as it is sent: the
// log's lines each preceded by CR LF (none after the last line), or "No Data
// Found" for a log that does not exist, is empty or is too large to send. The
// log is read a piece at a time, so a reply holds no more than one piece.
class PlayLogReply {
public:
    // The log named by `request` (five ignored characters, then the name)
    // in <dataFolder>\PLAYLOGS; a name that leaves the folder names none.
    PlayLogReply(const QString& dataFolder, const QString& request);

    // The next piece of the reply, from about `bytes` of the log; empty once
    // the reply is complete.
    QByteArray next(qint64 bytes);

    // The whole reply at once.
    static QByteArray whole(const QString& dataFolder, const QString& request);

private:
    void frame(const QByteArray& bytes, QByteArray* out);

    QFile m_file;
    QBuffer m_waiting; // the log with lines that wait for room
    QIODevice* m_source = nullptr;
    bool m_sentAny = false;
    bool m_done = false;
    bool m_atLineStart = true;
    bool m_heldCr = false;
};
