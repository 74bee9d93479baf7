#include "RssFetch.h"

#include "platform/ErrorTrap.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

RssFetch::RssFetch(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

void RssFetch::get(const QUrl& url, Done done)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_done = std::move(done);
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    m_reply = reply;
    reply->setReadBufferSize(MaxBytes + 1);
    // A relay that trickles its reply would keep a transfer time-out waiting forever.
    QTimer::singleShot(m_timeoutMs, reply, [reply] {
        if (reply->isFinished()) return;
        reply->setProperty("timedOut", true);
        reply->abort();
    });
    ErrorTrap::connect(
        reply, &QNetworkReply::downloadProgress, this, QStringLiteral("RSS"), [reply](qint64 received) {
            if (received <= MaxBytes) return;
            reply->setProperty("tooLarge", true);
            reply->abort();
        });
    ErrorTrap::connect(
        reply, &QNetworkReply::finished, this, QStringLiteral("RSS"), [this, reply] { finish(reply); });
}

void RssFetch::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply) return;
    m_reply = nullptr;
    Reply answer;
    answer.body = reply->read(MaxBytes + 1);
    answer.contentType = reply->rawHeader("Content-Type");
    if (reply->property("tooLarge").toBool() || answer.body.size() > MaxBytes) {
        answer.error = QStringLiteral("The feed is larger than 1 MB");
    } else if (reply->property("timedOut").toBool()) {
        answer.error = QStringLiteral("The feed did not answer in time");
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = reply->errorString();
    } else {
        answer.ok = true;
    }
    if (!answer.ok) answer.body.clear();
    Done done = std::move(m_done);
    if (done) done(answer);
}
