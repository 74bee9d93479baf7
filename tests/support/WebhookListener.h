#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A local HTTP listener on a port of its own that takes POSTs, as an alert
// webhook would: each request's path, content type and body, with when it
// came; it answers each with the next status of `statuses` (200 once they
// run out).
class WebhookListener : public QTcpServer {
public:
    struct Request {
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
        QByteArray idempotencyKey;
        QDateTime at;
    };

    explicit WebhookListener(QList<int> statuses = {});

    QByteArray url(const QByteArray& path = "/alerts") const;
    QList<Request> requests;
    // A slow receiver: each answer comes this long after its request.
    int answerAfterMs = 0;

private:
    void take(QTcpSocket* socket);

    QList<int> m_statuses;
};
