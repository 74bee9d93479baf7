// The channel with no one at the desk, on the real program: the control API
// puts the saved queue on air with the operator window never opened, the
// queue running out takes the session off air and says so everywhere, and
// under a service manager the program comes back on air by itself after a
// kill, but not after the operator's Stop; nothing it starts speaks for the
// service.
#include "ProgramRun.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "support/HttpAsk.h"
#include "support/MediaClip.h"
#include "support/NotifySocket.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>
#include <csignal>

namespace {

constexpr const char* Token = "desk-token";
const QString QueuePath = QStringLiteral("C:\\Pellior3\\PlayList.Ref");

class UnattendedOnAir : public ProgramRun {
protected:
    // Default settings but for the control API and `more`; no auto start.
    void settle(const QByteArray& more = {})
    {
        TempDrives::writeFile(data("pelr.ini"),
            QByteArray("[General]\r\nControlApi=1\r\nControlPort=0\r\nControlToken=") + Token + "\r\n" + more);
    }
    bool waitForApi(quint16 before = 0)
    {
        return serveUntil([&] { return (port = controlApiPort()) != 0 && port != before; }, 30000);
    }
    HttpReply ask(const QByteArray& method, const QByteArray& path) const
    {
        return rawHttp(port, httpRequest(method, "/api/v1/" + path, Token));
    }
    QJsonObject status() const { return QJsonDocument::fromJson(ask("GET", "status").body).object(); }
    bool offAirBecauseRanOut() const
    {
        const QJsonObject now = status();
        return now["onAir"] == false && now["reason"] == "queue ran out";
    }
    QStringList entriesLogged() const
    {
        static const QRegularExpression line("^MVL - .{19}  -  (\\S+) - ");
        QStringList files;
        for (const QString& text : playLogLines())
            if (const QRegularExpressionMatch m = line.match(text); m.hasMatch()) files << m.captured(1);
        return files;
    }
    void queueClip(const QString& name, int seconds, const QString& time)
    {
        ASSERT_TRUE(makeClip(data("Movies/" + name), { .seconds = double(seconds) }));
        PlaylistEntry entry;
        entry.Time = time;
        entry.File = name;
        entry.Duration = seconds;
        entry.To = seconds;
        entry.CAT = 1;
        QList<PlaylistEntry> queue = QFile::exists(data("PlayList.Ref")) ? PlaylistFile::read(QueuePath) : QList<PlaylistEntry>();
        queue << entry;
        PlaylistFile::write(QueuePath, queue);
    }
    QStringList alertsHeard(const WebhookListener& webhook) const
    {
        QStringList said;
        for (const WebhookListener::Request& request : webhook.requests) {
            const QJsonObject json = QJsonDocument::fromJson(request.body).object();
            said << json["alert"].toString() + ' ' + json["state"].toString();
        }
        return said;
    }
    // The resume point the program keeps, in whole seconds; -1 without one.
    int resumePoint() const
    {
        const QByteArray text = TempDrives::readFile(data("point.txt")).trimmed();
        return text.isEmpty() ? -1 : text.toInt();
    }
    void restart()
    {
        program.kill();
        ASSERT_TRUE(program.waitForFinished(5000));
        QFile::remove(runtime.path() + "/pellior3.lock");
        const quint16 before = port;
        start(false);
        ASSERT_TRUE(waitForApi(before)) << diagnosticLines().join('\n').toStdString();
    }

    quint16 port = 0;
};

}

// With the operator window never opened: start plays the saved queue; its
// running out gives off air with the reason, 503, the queue-end event and
// alert, a 409 for next; start after an entry is queued puts it on air, and
// start with nothing queued is refused for the same reason.
TEST_F(UnattendedOnAir, TheApiRunsTheQueueToItsEndWithNoOneAtTheDesk)
{
    WebhookListener webhook;
    settle("AlertWebhook=" + webhook.url() + "\r\n");
    queueClip("clip1.mp4", 1, "18/12/2026 10:00:01");
    queueClip("clip2.mp4", 1, "18/12/2026 10:00:02");
    start(false);
    ASSERT_TRUE(waitForApi()) << diagnosticLines().join('\n').toStdString();
    QWebSocket events;
    QStringList eventsHeard;
    QObject::connect(&events, &QWebSocket::textMessageReceived,
        [&](const QString& text) { eventsHeard << QJsonDocument::fromJson(text.toUtf8())["event"].toString(); });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(port)));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + Token);
    events.open(request);
    ASSERT_TRUE(serveUntil([&] { return events.state() == QAbstractSocket::ConnectedState; }, 10000));
    ASSERT_EQ(status()["onAir"], false);

    const HttpReply started = ask("POST", "start");
    EXPECT_EQ(started.status, 200) << started.body.toStdString();
    ASSERT_TRUE(serveUntil([&] { return entriesLogged().size() >= 2 && offAirBecauseRanOut(); }, 30000))
        << playLogLines().join('\n').toStdString() << QJsonDocument(status()).toJson().toStdString();
    EXPECT_EQ(entriesLogged(), QStringList({ "clip1.mp4", "clip2.mp4" }));
    EXPECT_EQ(ask("GET", "health").status, 503);
    const HttpReply next = ask("POST", "next");
    EXPECT_EQ(next.status, 409);
    EXPECT_EQ(QJsonDocument::fromJson(next.body)["code"], "queue-ran-out") << next.body.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(next.body)["error"], "queue ran out") << next.body.toStdString();
    ASSERT_TRUE(serveUntil([&] { return eventsHeard.contains("queue-end") && !webhook.requests.isEmpty(); }, 5000))
        << eventsHeard.join(' ').toStdString();
    EXPECT_EQ(alertsHeard(webhook), QStringList({ "queue-end start" }));

    // An entry queued since goes on air at the next start, and the alert ends.
    queueClip("clip3.mp4", 1, "18/12/2026 10:00:03");
    const HttpReply again = ask("POST", "start");
    EXPECT_EQ(again.status, 200) << again.body.toStdString();
    ASSERT_TRUE(serveUntil([&] { return entriesLogged().size() >= 3; }, 10000)) << playLogLines().join('\n').toStdString();
    EXPECT_EQ(entriesLogged().last(), "clip3.mp4");
    ASSERT_TRUE(serveUntil([&] { return offAirBecauseRanOut() && alertsHeard(webhook).size() >= 3; }, 10000))
        << alertsHeard(webhook).join(", ").toStdString();
    EXPECT_EQ(alertsHeard(webhook), QStringList({ "queue-end start", "queue-end end", "queue-end start" }));
    const HttpReply nothing = ask("POST", "start");
    EXPECT_EQ(nothing.status, 409) << nothing.body.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(nothing.body)["code"], "queue-ran-out") << nothing.body.toStdString();

    // The operator's Stop ends the run-out session, and no alert stands for it.
    EXPECT_EQ(ask("POST", "stop").status, 200);
    ASSERT_TRUE(serveUntil([&] { return webhook.requests.size() >= 4; }, 5000));
    EXPECT_EQ(alertsHeard(webhook).last(), "queue-end end");
    EXPECT_EQ(status()["reason"], QJsonValue());
    ASSERT_TRUE(stopWith(SIGTERM));
}

// Under a service manager's socket with default settings: on air with no
// click, back at the resume point within 5 s of a restart after a kill; the
// operator's Stop stays a stop across a restart. Only the program's own
// process speaks to the socket, and what it starts (the alert command) gets
// none of the manager's words nor a session bus of its own.
TEST_F(UnattendedOnAir, UnderTheServiceManagerItComesBackOnAirUnlessTheOperatorStopped)
{
    NotifySocket socket;
    ASSERT_TRUE(socket.ready());
    const QString childEnvironment = state.filePath("child-environment.txt");
    settle("AlertCommand=sh -c \"env > '" + childEnvironment.toLocal8Bit() + "'\"\r\n");
    queueClip("clip1.mp4", 12, "18/12/2026 10:00:00");
    queueClip("clip2.mp4", 2, "18/12/2026 10:00:12");
    qputenv("NOTIFY_SOCKET", socket.path().toLocal8Bit());
    qputenv("WATCHDOG_USEC", "30000000");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    start(false);
    QList<qint64> programPids { program.processId() };
    ASSERT_TRUE(waitForApi()) << diagnosticLines().join('\n').toStdString();
    ASSERT_TRUE(serveUntil([&] { return entriesLogged().size() == 1 && resumePoint() >= 4; }, 60000))
        << playLogLines().join('\n').toStdString();

    // Killed 4 s or more into clip1: back on air in clip1, from where it was.
    const int resumedFrom = resumePoint();
    QElapsedTimer restarted;
    restarted.start();
    restart();
    programPids << program.processId();
    ASSERT_TRUE(serveUntil([&] { return entriesLogged().size() == 2; }, 5000 - int(restarted.elapsed())))
        << "on air " << restarted.elapsed() << " ms after the restart\n" << playLogLines().join('\n').toStdString();
    RecordProperty("onAirAfterRestartMs", int(restarted.elapsed()));
    EXPECT_EQ(entriesLogged().last(), "clip1.mp4");
    // Every resume point it writes from then on lies past the one it was killed at.
    QList<int> points;
    serveUntil([&] {
        if (const int point = resumePoint(); point >= 0 && !points.contains(point)) points << point;
        return points.size() >= 3;
    }, 5000);
    ASSERT_GE(points.size(), 3);
    for (const int point : points)
        EXPECT_GE(point, resumedFrom) << "it resumed where it was, not from the start";

    // The queue runs out: the alert command runs, in an environment of its own.
    ASSERT_EQ(ask("POST", "next").status, 200);
    ASSERT_TRUE(serveUntil([&] { return QFile::exists(childEnvironment) && offAirBecauseRanOut(); }, 20000));
    serveUntil([&] { return false; }, 300);
    const QStringList inherited = QString::fromLocal8Bit(TempDrives::readFile(childEnvironment)).split('\n');
    for (const char* name : { "NOTIFY_SOCKET=", "WATCHDOG_USEC=", "WATCHDOG_PID=" })
        EXPECT_TRUE(inherited.filter(QRegularExpression(QString("^") + name)).isEmpty()) << name;
    EXPECT_TRUE(inherited.contains("DBUS_SESSION_BUS_ADDRESS=disabled:")) << inherited.join('\n').toStdString();

    // The operator's Stop, then a restart: off air, and it stays so.
    ASSERT_EQ(ask("POST", "stop").status, 200);
    ASSERT_TRUE(serveUntil([&] { return QFile::exists(data("StoppedByOperator.txt")); }, 5000));
    queueClip("clip3.mp4", 2, "18/12/2026 10:00:14");
    const qsizetype logged = entriesLogged().size();
    restart();
    programPids << program.processId();
    serveUntil([&] { return false; }, 6000);
    EXPECT_EQ(entriesLogged().size(), logged);
    EXPECT_EQ(status()["onAir"], false);
    // Start Play ends the stop: on air again, and so after the next restart.
    EXPECT_EQ(ask("POST", "start").status, 200);
    ASSERT_TRUE(serveUntil([&] { return entriesLogged().size() > logged; }, 10000));
    ASSERT_TRUE(serveUntil([&] { return !QFile::exists(data("StoppedByOperator.txt")); }, 5000));
    ASSERT_TRUE(stopWith(SIGTERM));

    if (!bus.isNull()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    qunsetenv("NOTIFY_SOCKET");
    qunsetenv("WATCHDOG_USEC");
    EXPECT_EQ(socket.times("READY=1").size(), 3);
    for (const NotifySocket::Message& message : socket.messages())
        EXPECT_TRUE(programPids.contains(message.senderPid)) << message.text.constData() << " from " << message.senderPid;
}
