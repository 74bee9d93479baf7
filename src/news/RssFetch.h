#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of a feed through the relay, without blocking: the answer comes
// to `done` on the event loop. Replies are cut off at 1 MB and 30 s after
// the request, however slowly they arrive; HTTPS certificates are checked as
// Qt checks them.
class RssFetch : public QObject {
    Q_OBJECT

public:
    struct Reply {
        bool ok = false;
        QString error;
        QByteArray contentType;
        QByteArray body;
    };
    using Done = std::function<void(const Reply&)>;

    static constexpr qint64 MaxBytes = 1024 * 1024;
    static constexpr int TimeoutMs = 30000;

    explicit RssFetch(QObject* parent = nullptr);
    // A fetch still running is abandoned for the new one.
    void get(const QUrl& url, Done done);
    bool busy() const { return m_reply != nullptr; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void finish(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    Done m_done;
    int m_timeoutMs = TimeoutMs;
};
