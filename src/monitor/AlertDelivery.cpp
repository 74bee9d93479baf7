#include "AlertDelivery.h"

#include "AlertSender.h"
#include "MonitorLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace {
// Alerts that wait while the webhook does not answer; the oldest give way.
constexpr size_t PostsKept = 64;
constexpr int RetryPauseMs = 1000;
// An alert command that has not ended by then is stopped.
constexpr int CommandMs = 30000;
}

void AlertDelivery::deliver(const QByteArray& json, const QString& webhook, const QString& command)
{
    const QUrl url(webhook.trimmed());
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")) {
        if (m_posts.size() >= PostsKept) m_posts.pop_front();
        m_posts.push_back({ url, json });
        if (!m_posting) postNext();
    }
    if (!command.trimmed().isEmpty()) runCommand(json, command);
}

void AlertDelivery::postNext()
{
    if (m_posts.empty()) {
        m_posting = false;
        return;
    }
    m_posting = true;
    if (!m_network) m_network = new QNetworkAccessManager(this);
    Post& post = m_posts.front();
    ++post.tries;
    QNetworkRequest request(post.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(AlertSender::TimeoutMs);
    QNetworkReply* reply = m_network->post(request, post.json);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        Post& post = m_posts.front();
        if (!delivered && post.tries < AlertSender::Tries) {
            QTimer::singleShot(RetryPauseMs * post.tries, this, &AlertDelivery::postNext);
            return;
        }
        // The address may carry a token: the log names the host alone, and not the reply's text, which quotes it.
        if (!delivered)
            qCWarning(logMonitor).noquote() << "the alert webhook at" << post.url.host() << "took no alert after"
                                            << post.tries << "tries: network error" << int(reply->error())
                                            << "HTTP status" << status;
        m_posts.pop_front();
        postNext();
    });
}

void AlertDelivery::runCommand(const QByteArray& json, const QString& command)
{
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty()) return;
    const QString program = arguments.takeFirst();
    auto* process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [process, program](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qCWarning(logMonitor).noquote() << "the alert command" << program << "did not start:" << process->errorString();
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::started, process, [process, json] {
        process->write(json + '\n');
        process->closeWriteChannel();
    });
    QTimer::singleShot(CommandMs, process, [process] { process->kill(); });
    process->start(program, arguments);
}
