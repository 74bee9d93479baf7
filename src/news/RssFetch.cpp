#include "RssFetch.h"

#include "platform/ErrorTrap.h"
#include "platform/ReplyBody.h"
#include "platform/ReplyDeadline.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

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
    QNetworkReply* reply = m_network->get(ReplyBody::checked(QNetworkRequest(url), MaxBytes));
    m_reply = reply;
    ReplyDeadline::arm(reply, m_timeoutMs);
    // Taken as it comes: a full read buffer would hold the transfer up to the time-out.
    ReplyBody::bound(reply, MaxBytes);
    ErrorTrap::connect(
        reply, &QNetworkReply::finished, this, QStringLiteral("RSS"), [this, reply] { finish(reply); });
}

void RssFetch::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply) return;
    m_reply = nullptr;
    Reply answer;
    answer.body = ReplyBody::take(reply);
    answer.contentType = reply->rawHeader("Content-Type");
    if (ReplyBody::tooLarge(reply)) {
        answer.error = QStringLiteral("The feed is larger than 1 MB");
    } else if (ReplyDeadline::timedOut(reply)) {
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
