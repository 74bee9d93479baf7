/*
 * Hands alerts to a webhook and to a command, and carries unfinished work over a restart. deliver
 * queues the post and starts the command; postNext then sends one post at a time, and posted
 * retries it, gives it up or moves on to the next. The queue and the standing alerts are written
 * by keep to the outbox, from which closeLastRun takes up what the previous run left. It has to
 * run before the first deliver, stands or ended, because these can overwrite that outbox.
 */
#include "AlertDelivery.h"

#include "AlertDayFile.h"
#include "AlertNotice.h"
#include "MonitorLog.h"
#include "platform/FileBeside.h"
#include "platform/Rfc3339.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace {
// Alerts that wait while the webhook does not answer; the oldest give way.
constexpr size_t PostsKept = 1000;
// The ids and states remembered as handed on.
constexpr size_t KnownKept = 4096;
// An alert command that has not ended by then is stopped.
constexpr int CommandMs = 30000;
const QString Restarted = QStringLiteral("program restarted");

// The names here have to match those alertOf reads, or an alert left standing loses fields at the
// next start.
QJsonObject standingObject(const Alert& alert, const QString& dataFolder, const QString& channel)
{
    return { { "id", alert.id }, { "alert", alert.name }, { "since", rfc3339WithMs(alert.since) },
        { "entry", alert.entry }, { "file", alert.file }, { "reason", alert.reason },
        { "dataFolder", dataFolder }, { "channel", channel } };
}

Alert alertOf(const QJsonObject& o)
{
    return { o["alert"].toString(), fromRfc3339(o["since"].toString()), o["entry"].toString(), o["file"].toString(),
        o["id"].toString(), o["reason"].toString(), {} };
}

// A missing file, broken JSON or JSON cut off at 16 MiB gives an empty object, which callers take
// as nothing kept.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.read(qint64(16) << 20)).object();
}

}

AlertDelivery::AlertDelivery(const QString& stateFolder, const Timings& timings)
    : m_stateFolder(stateFolder)
    , m_timings(timings)
{
}

QString AlertDelivery::outboxFile(const QString& stateFolder) { return stateFolder + QStringLiteral("/alerts-outbox.json"); }

QString AlertDelivery::lastWordsFile(const QString& stateFolder)
{
    return stateFolder + QStringLiteral("/alerts-last-words.log");
}

void AlertDelivery::deliver(
    const QString& id, const QString& state, const QByteArray& json, const QString& webhook, const QString& command)
{
    // A repeat of the same id and state stops here, so neither webhook nor command gets it again
    // while it is remembered.
    if (!remember(id, state)) return;
    const QUrl url(webhook.trimmed());
    // An empty address or another scheme turns off the webhook but not the command.
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")) {
        enqueue({ url, id, state, json, QDateTime::currentDateTimeUtc() });
        keep();
    }
    if (!command.trimmed().isEmpty()) runCommand(json, command);
}

bool AlertDelivery::remember(const QString& id, const QString& state)
{
    const QString key = id + u'/' + state;
    if (m_known.contains(key)) return false;
    m_known.insert(key);
    m_knownOrder.push_back(key);
    // The deque holds the order that the set lacks: the 4097th key pushes out the first.
    if (m_knownOrder.size() > KnownKept) {
        m_known.remove(m_knownOrder.front());
        m_knownOrder.pop_front();
    }
    return true;
}

void AlertDelivery::enqueue(Post post)
{
    if (m_posts.size() >= PostsKept) {
        qCWarning(logMonitor).noquote() << "the alert webhook took no alert for long: the oldest waiting, of"
                                        << m_posts.front().id << ", is dropped";
        m_posts.pop_front();
    }
    m_posts.push_back(std::move(post));
    // m_posting stays true during the pause before a retry too, so a new alert waits its turn and
    // does not start a second chain of posts.
    if (!m_posting) postNext();
}

void AlertDelivery::stands(const Alert& alert, const QString& dataFolder, const QString& channel)
{
    m_standing.append({ alert, dataFolder, channel });
    keep();
}

void AlertDelivery::ended(const QString& id)
{
    m_standing.removeIf([&](const Standing& s) { return s.alert.id == id; });
    keep();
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
    request.setRawHeader("Idempotency-Key", post.id.toLatin1());
    // A server that does not answer ends as an error after this time; without it the finished
    // signal might not come and the queue would stand still.
    request.setTransferTimeout(m_timings.timeoutMs);
    QNetworkReply* reply = m_network->post(request, post.json);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without a network error but with a status outside 200 to 299 counts as a failure
        // too.
        posted(reply->error() == QNetworkReply::NoError && status >= 200 && status < 300, int(reply->error()), status);
    });
}

void AlertDelivery::posted(bool delivered, int networkError, int status)
{
    Post& post = m_posts.front();
    if (!delivered) {
        const qint64 waited = post.first.msecsTo(QDateTime::currentDateTimeUtc());
        if (waited < m_timings.giveUpMs) {
            // With firstPauseMs at 1000, the fourth failed try gives 1000 << 3, that is 8000 ms,
            // unless longestPauseMs is less; the limit of 20 doublings keeps the shift within 64
            // bits.
            const int doublings = std::min(post.tries - 1, 20);
            const qint64 pause = std::min<qint64>(qint64(m_timings.firstPauseMs) << doublings, m_timings.longestPauseMs);
            // The pause is cut to the time left, so a last try falls about giveUpMs after the
            // alert was first queued.
            QTimer::singleShot(int(std::min(pause, m_timings.giveUpMs - waited)), this, &AlertDelivery::postNext);
            return;
        }
        // The address may carry a token: the log names the host alone, and not the reply's text, which quotes it.
        qCWarning(logMonitor).noquote() << "the alert webhook at" << post.url.host() << "took no alert" << post.id
                                        << post.state << "in" << post.tries << "tries: network error" << networkError
                                        << "HTTP status" << status;
    }
    // Taken or given up, the post leaves the outbox as well, so the next run does not send it
    // again.
    m_posts.pop_front();
    keep();
    postNext();
}

void AlertDelivery::runCommand(const QByteArray& json, const QString& command)
{
    // The command runs without a shell, so pipes, redirections and variables in it are passed on
    // as plain arguments.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty()) return;
    const QString program = arguments.takeFirst();
    auto* process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [process, program](QProcess::ProcessError error) {
        // A process that fails to start emits no finished signal, so it is deleted here; the
        // connection below covers those that did start.
        if (error == QProcess::FailedToStart) {
            qCWarning(logMonitor).noquote() << "the alert command" << program << "did not start:" << process->errorString();
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::started, process, [process, json] {
        // Closing the channel gives the command an end of input; one that reads to the end would
        // otherwise wait until it is killed.
        process->write(json + '\n');
        process->closeWriteChannel();
    });
    // The process is the timer's context, so the kill falls away once the command has ended and
    // been deleted.
    QTimer::singleShot(CommandMs, process, [process] { process->kill(); });
    process->start(program, arguments);
}

// What waits and what stands, written whole beside: the webhook's address is
// not kept (it may carry a token), the next run posts to its own.
void AlertDelivery::keep()
{
    if (m_stateFolder.isEmpty()) return;
    QJsonArray waiting, standing;
    for (const Post& post : m_posts)
        waiting.append(QJsonObject { { "id", post.id }, { "state", post.state },
            { "json", QString::fromUtf8(post.json) }, { "first", rfc3339WithMs(post.first) } });
    for (const Standing& s : std::as_const(m_standing))
        standing.append(standingObject(s.alert, s.dataFolder, s.channel));
    QDir().mkpath(m_stateFolder);
    const QString error = FileBeside::replaceOwnerOnly(outboxFile(m_stateFolder),
        QJsonDocument(QJsonObject { { "waiting", waiting }, { "standing", standing } }).toJson(QJsonDocument::Compact));
    if (!error.isEmpty()) qCWarning(logMonitor).noquote() << "the alerts waiting could not be kept beside:" << error;
}

// Queues the waiting posts first, so that they go ahead of the ends made below. Alerts found still
// standing belong to a run that is over, so those with an id are ended here and none is carried
// into m_standing.
void AlertDelivery::closeLastRun(const QString& webhook, const QString& command)
{
    if (m_stateFolder.isEmpty()) return;
    const QJsonObject outbox = readJson(outboxFile(m_stateFolder));
    const QUrl url(webhook.trimmed());
    const bool posts = url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https");
    for (const QJsonValue& value : outbox["waiting"].toArray()) {
        const QJsonObject o = value.toObject();
        const QString id = o["id"].toString(), state = o["state"].toString();
        // Without a usable webhook the waiting posts are gone for good, since the keep at the end
        // writes the outbox without them.
        if (!posts || id.isEmpty() || !remember(id, state)) continue;
        QDateTime first = fromRfc3339(o["first"].toString());
        // The first time is carried over, so giveUpMs runs on across restarts; an unreadable one
        // starts the count anew.
        if (!first.isValid()) first = QDateTime::currentDateTimeUtc();
        enqueue({ url, id, state, o["json"].toString().toUtf8(), first.toUTC() });
    }
    QList<Standing> left;
    for (const QJsonValue& value : outbox["standing"].toArray()) {
        const QJsonObject o = value.toObject();
        left.append({ alertOf(o), o["dataFolder"].toString(), o["channel"].toString() });
    }
    // The last words of a run that died: each a start said on the way out.
    QFile lastWords(lastWordsFile(m_stateFolder));
    if (lastWords.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : lastWords.read(qint64(1) << 20).split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.isEmpty()) continue;
            const Alert alert = alertOf(o);
            // An alert already in the outbox, or told twice in the last words, is taken once.
            if (alert.id.isEmpty()
                || std::any_of(left.begin(), left.end(), [&](const Standing& s) { return s.alert.id == alert.id; }))
                continue;
            left.append({ alert, o["dataFolder"].toString(), o["channel"].toString() });
            // Said on the way out; where the webhook did not take it (https, no time), said again by its id.
            if (!o["posted"].toBool())
                deliver(alert.id, QStringLiteral("start"), AlertNotice::json(alert, o["channel"].toString()), webhook, {});
        }
        lastWords.close();
        // Removed once read, or the next run would end the same alerts again.
        lastWords.remove();
    }
    m_standing.clear();
    for (const Standing& s : std::as_const(left))
        if (!s.alert.id.isEmpty()) endLeftStanding(s, webhook, command);
    keep();
}

void AlertDelivery::endLeftStanding(const Standing& left, const QString& webhook, const QString& command)
{
    Alert alert = left.alert;
    alert.reason = Restarted;
    // When the last run stopped is not known here, so the end is now and the length takes in the
    // time the program was down.
    alert.ended = QDateTime::currentDateTime();
    // An unreadable start gives a length of 0, as does one that lies in the future after the clock
    // was set back.
    if (!alert.since.isValid()) alert.since = alert.ended;
    const double seconds = std::max(0.0, double(alert.since.msecsTo(alert.ended)) / 1000);
    const QString line = AlertNotice::line(alert, seconds);
    qCWarning(logMonitor).noquote() << "alert:" << line;
    AlertDayFile::append(left.dataFolder, line);
    // The state "end" makes a key of its own in remember, so this passes even when the start of
    // the same id was delivered a moment ago.
    deliver(alert.id, QStringLiteral("end"), AlertNotice::json(alert, left.channel, seconds), webhook, command);
}
