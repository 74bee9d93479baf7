#include "RssFetch.h"

#include "platform/ErrorTrap.h"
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
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    m_reply = reply;
    ReplyDeadline::arm(reply, m_timeoutMs);
    m_body.clear();
    // The body is taken as it comes, so a full read buffer never holds the transfer up to the time-out.
    const auto take = [this, reply] {
        m_body += reply->readAll();
        if (m_body.size() <= MaxBytes) return;
        reply->setProperty("tooLarge", true);
        reply->abort();
    };
    ErrorTrap::connect(reply, &QNetworkReply::readyRead, this, QStringLiteral("RSS"), take);
    // A reply that says it is too large is not waited for.
    ErrorTrap::connect(reply, &QNetworkReply::metaDataChanged, this, QStringLiteral("RSS"), [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= MaxBytes) return;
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
    answer.body = std::exchange(m_body, {});
    if (!reply->property("tooLarge").toBool()) answer.body += reply->readAll();
    answer.contentType = reply->rawHeader("Content-Type");
    if (reply->property("tooLarge").toBool() || answer.body.size() > MaxBytes) {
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
