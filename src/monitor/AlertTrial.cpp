/*
 * Sends one made-up alert to the webhook and the command side by side, without blocking, on the
 * event loop of the calling thread. send() first counts what it will try in m_waiting; each try
 * then ends in one done(), which adds its line and hands all lines over when the count reaches
 * zero. The lines stand in the order the tries ended. A trial must be over before the next send(),
 * which resets the lines and the count.
 */
#include "AlertTrial.h"

#include "AlertNotice.h"
#include "StandingAlerts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace {
// A webhook that has not answered by then is said to give no answer.
constexpr int PostMs = 3000;
// A test command that has not ended by then is stopped and said to hang.
constexpr int CommandMs = 10000;
}

AlertTrial::AlertTrial(QObject* parent)
    : QObject(parent)
{
}

void AlertTrial::send(const QString& webhook, const QString& command, const QString& channel, Told told)
{
    m_lines.clear();
    m_told = std::move(told);
    Alert alert;
    alert.name = QString::fromLatin1(Kind);
    alert.since = QDateTime::currentDateTime();
    alert.entry = QStringLiteral("Test alert from the settings");
    alert.id = Alert::newId();
    const QByteArray json = AlertNotice::json(alert, channel);
    const QUrl url(webhook.trimmed());
    const bool posts = !webhook.trimmed().isEmpty();
    QStringList arguments = QProcess::splitCommand(command);
    // Both are counted before either starts, because a bad address calls done() right here. With a
    // command set as well the count goes from 2 to 1, and the result waits for the command.
    m_waiting = (posts ? 1 : 0) + (arguments.isEmpty() ? 0 : 1);
    if (m_waiting == 0) {
        // The count goes from 0 to -1, which is not above 0, so `told` runs before send() returns.
        done(QStringLiteral("Nothing to send to: set AlertWebhook or AlertCommand"));
        return;
    }

    if (posts && !(url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")))
        done(QStringLiteral("Webhook: not an http or https address"));
    else if (posts) {
        if (!m_network) m_network = new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // A stalled transfer is aborted, and `finished` still comes; with no status received, the
        // attribute reads as 0 and counts as no answer.
        request.setTransferTimeout(PostMs);
        QNetworkReply* reply = m_network->post(request, json);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            if (status > 0)
                done(QStringLiteral("Webhook: HTTP %1 %2%3")
                         .arg(status)
                         .arg(reason)
                         .arg(status >= 200 && status < 300 ? QStringLiteral(" (delivered)")
                                                            : QStringLiteral(" (not taken)")));
            else
                done(QStringLiteral("Webhook: no answer (%1)").arg(reply->errorString()));
        });
    }

    if (arguments.isEmpty()) return;
    const QString program = arguments.takeFirst();
    auto* process = new QProcess(this);
    // What the service manager gave the program is not the command's to use.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID" })
        environment.remove(QString::fromLatin1(name));
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process, program](QProcess::ProcessError error) {
        // A crash is followed by `finished` too, so counting it here would take two off m_waiting
        // for one command.
        if (error != QProcess::FailedToStart) return;
        done(QStringLiteral("Command: %1 did not start (%2)").arg(program, process->errorString()));
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        // The timer's kill() arrives here as a crash exit, hence one text for both.
        done(status == QProcess::NormalExit
                ? QStringLiteral("Command: ended with code %1").arg(code)
                : QStringLiteral("Command: stopped (it ran past %1 s or crashed)").arg(CommandMs / 1000));
        process->deleteLater();
    });
    connect(process, &QProcess::started, process, [process, json] {
        process->write(json + '\n');
        // The end of input lets a command that reads to the end go on.
        process->closeWriteChannel();
    });
    // With the process as context, the timer's call is dropped once the process is deleted.
    QTimer::singleShot(CommandMs, process, [process] { process->kill(); });
    process->start(program, arguments);
}

void AlertTrial::done(const QString& line)
{
    m_lines << line;
    if (--m_waiting > 0) return;
    if (m_told) m_told(m_lines.join(u'\n'));
}
