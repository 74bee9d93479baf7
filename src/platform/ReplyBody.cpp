#include "ReplyBody.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

namespace ReplyBody {

namespace {

const QString TakenName = QStringLiteral("ReplyBody");

// Holds the body beside its reply, and goes with it; found by its name.
struct Taken : QObject {
    Taken(QNetworkReply* reply, qint64 limit)
        : QObject(reply)
        , m_reply(reply)
        , m_limit(limit)
    {
        setObjectName(TakenName);
        connect(reply, &QNetworkReply::readyRead, this, [this] { takeMore(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_limit) refuse();
        });
    }

    void takeMore()
    {
        if (m_tooLarge) return;
        m_bytes += m_reply->read(m_limit + 1 - m_bytes.size());
        if (m_bytes.size() > m_limit) refuse();
    }

    void refuse()
    {
        m_tooLarge = true;
        m_bytes.clear();
        m_reply->abort();
    }

    QNetworkReply* m_reply;
    qint64 m_limit;
    QByteArray m_bytes;
    bool m_tooLarge = false;
};

Taken* taken(const QNetworkReply* reply)
{
    return static_cast<Taken*>(reply->findChild<QObject*>(TakenName, Qt::FindDirectChildrenOnly));
}

}

QNetworkRequest checked(QNetworkRequest request, qint64 limit)
{
    request.setDecompressedSafetyCheckThreshold(limit);
    return request;
}

void bound(QNetworkReply* reply, qint64 limit) { new Taken(reply, limit); }

bool tooLarge(const QNetworkReply* reply)
{
    const Taken* body = taken(reply);
    return body && body->m_tooLarge;
}

QByteArray take(QNetworkReply* reply)
{
    Taken* body = taken(reply);
    if (!body) return {};
    body->takeMore();
    return body->m_tooLarge ? QByteArray() : std::exchange(body->m_bytes, {});
}

}
