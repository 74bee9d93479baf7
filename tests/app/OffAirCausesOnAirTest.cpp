// The causes that take a channel off air besides its clips, on the real
// program: the sound server killed on air, the X server killed under it,
// and the program killed again and again while alerts stand. Each reaches
// a real local webhook and the day file of alerts, each start with its end.
#include "ProgramRun.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "support/MediaClip.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>
#include <map>
#include <sys/resource.h>

namespace {

QJsonObject bodyOf(const WebhookListener::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

// The index of the first request from `from` on whose alert and state are those given; -1: none.
qsizetype findRequest(const WebhookListener& webhook, const QString& alert, const QString& state, qsizetype from = 0)
{
    for (qsizetype i = from; i < webhook.requests.size(); ++i) {
        const QJsonObject o = bodyOf(webhook.requests[i]);
        if (o["alert"].toString() == alert && o["state"].toString() == state) return i;
    }
    return -1;
}

QStringList dayLines(const QString& folder)
{
    QStringList lines;
    for (const QFileInfo& file : QDir(folder).entryInfoList({ "alerts-*.log" }, QDir::Files, QDir::Name))
        lines += QString::fromLatin1(TempDrives::readFile(file.filePath())).split("\r\n", Qt::SkipEmptyParts);
    return lines;
}

}

// The sound server killed while a clip with sound plays: silence at once
// (within 1 s), with its reason; the server back, the alert ends within 3 s.
TEST_F(ProgramRun, ASoundServerKilledOnAirIsSilenceUntilItIsBack)
{
    PrivateSoundServer sound;
    if (!sound.ready()) GTEST_SKIP() << "no sound server could be started";
    WebhookListener webhook;
    prepareSession(1, "AlertWebhook=" + webhook.url() + "\r\n", {}, 30);
    start(false);
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000)) << playLogLines().join('\n').toStdString();
    serveUntil([] { return false; }, 2000);
    ASSERT_TRUE(webhook.requests.isEmpty()) << webhook.requests.value(0).body.toStdString();

    QElapsedTimer clock;
    clock.start();
    sound.kill();
    ASSERT_TRUE(serveUntil([&] { return findRequest(webhook, "silence", "start") >= 0; }, 5000));
    EXPECT_LE(clock.elapsed(), 1000);
    const QJsonObject start = bodyOf(webhook.requests[findRequest(webhook, "silence", "start")]);
    EXPECT_EQ(start["reason"].toString(), "no sound server");
    EXPECT_EQ(start["severity"].toString(), "critical");
    serveUntil([] { return false; }, 3000);
    EXPECT_EQ(findRequest(webhook, "silence", "end"), -1);

    ASSERT_TRUE(sound.startAgain());
    clock.restart();
    ASSERT_TRUE(serveUntil([&] { return findRequest(webhook, "silence", "end") >= 0; }, 10000));
    EXPECT_LE(clock.elapsed(), 3000);
    EXPECT_EQ(bodyOf(webhook.requests[findRequest(webhook, "silence", "end")])["id"], start["id"]);
    ASSERT_TRUE(stopWith(SIGTERM));
}

// The X server killed under the program on air: before the program ends, a
// no-output POST naming the cause reaches the webhook and the day file has its
// line; the next start ends it.
TEST_F(ProgramRun, TheXServerKilledIsToldAsNoOutputBeforeTheEnd)
{
    QProcess xServer;
    xServer.start("Xvfb", { "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp" });
    if (!xServer.waitForStarted(5000)) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(serveUntil([&] { return xServer.canReadLine(); }, 10000));
    const QByteArray display = ':' + xServer.readLine().trimmed();
    WebhookListener webhook;
    prepareSession(1, "AlertWebhook=" + webhook.url() + "\r\n", {}, 30);
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", display);
    platform = "xcb";
    start(false);
    qputenv("DISPLAY", oldDisplay);
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000)) << playLogLines().join('\n').toStdString();
    serveUntil([] { return false; }, 1500);

    xServer.kill();
    ASSERT_TRUE(xServer.waitForFinished(5000));
    ASSERT_TRUE(serveUntil([&] { return program.state() == QProcess::NotRunning; }, 10000));
    serveUntil([] { return false; }, 200);
    const qsizetype said = findRequest(webhook, "no-output", "start");
    ASSERT_GE(said, 0) << program.readAll().right(3000).toStdString();
    const QJsonObject start = bodyOf(webhook.requests[said]);
    EXPECT_EQ(start["reason"].toString(), "X connection lost");
    const QStringList lines = dayLines(data(""));
    EXPECT_EQ(lines.filter(" no-output starts on ").filter("reason=\"X connection lost\"").size(), 1)
        << lines.join('\n').toStdString();
}

// Killed again and again while an alert stands, the program ends at each
// start what the last run left standing: every start in the day file and at
// the webhook has its end, by its id, once.
TEST_F(ProgramRun, EveryStartHasItsEndAfterKillsWhileAlertsStand)
{
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    WebhookListener webhook;
    ASSERT_TRUE(makeClip(data("Movies/black.mp4"), { "color=c=black:size=320x240:rate=25", 60 }));
    prepareSession(1, "AlertBlackSeconds=1\r\nAlertSilenceSeconds=0\r\nAlertWebhook=" + webhook.url() + "\r\n");
    TempDrives::writeFile(data("Movies/clip1.mp4"), TempDrives::readFile(data("Movies/black.mp4")));
    const int Kills = qEnvironmentVariableIntValue("KILLS") > 0 ? qEnvironmentVariableIntValue("KILLS") : 6;
    const auto blackStarts = [&] {
        int starts = 0;
        for (const WebhookListener::Request& request : webhook.requests)
            starts += bodyOf(request)["alert"] == "black" && bodyOf(request)["state"] == "start";
        return starts;
    };
    for (int kill = 0; kill < Kills; ++kill) {
        QFile::remove(runtime.path() + "/pellior3.lock");
        start(false);
        ASSERT_TRUE(serveUntil([&] { return blackStarts() >= kill + 1; }, 60000)) << kill;
        // The answer taken and kept beside, as it is within moments.
        serveUntil([] { return false; }, 500);
        // One crash among the kills: its last words are the one start more.
        ::kill(pid_t(program.processId()), kill == 2 ? SIGSEGV : SIGKILL);
        ASSERT_TRUE(program.waitForFinished(10000));
    }
    // The last run: its own black alert, ended by the stop.
    QFile::remove(runtime.path() + "/pellior3.lock");
    start(false);
    ASSERT_TRUE(serveUntil([&] { return blackStarts() >= Kills + 1; }, 60000))
        << blackStarts() << "\n" << diagnosticLines().filter("alert").join('\n').toStdString();
    serveUntil([] { return false; }, 1000);
    ASSERT_TRUE(stopWith(SIGTERM));
    serveUntil([] { return false; }, 500);

    // A post in flight when the program is killed may come again from the
    // next run, always with its id as its Idempotency-Key, which a receiver
    // takes once.
    std::map<QString, QStringList> byId;
    for (const WebhookListener::Request& request : webhook.requests) {
        const QJsonObject o = bodyOf(request);
        EXPECT_EQ(request.idempotencyKey, o["id"].toString().toLatin1());
        QStringList& states = byId[o["id"].toString()];
        const QString state = o["alert"].toString() + ' ' + o["state"].toString();
        if (!states.contains(state)) states << state;
    }
    int crashes = 0;
    for (const auto& [id, states] : byId) {
        if (states.value(0) == "no-output start") ++crashes;
        EXPECT_EQ(states.size(), 2) << id.toStdString() << ": " << states.join(", ").toStdString() << "\n"
                                    << diagnosticLines().filter("alert").join('\n').toStdString();
        EXPECT_TRUE(states.value(0).endsWith(" start") && states.value(1).endsWith(" end"))
            << id.toStdString() << ": " << states.join(", ").toStdString();
    }
    EXPECT_EQ(crashes, Kills > 2 ? 1 : 0);
    EXPECT_EQ(byId.size(), size_t(Kills + 1 + crashes));

    const QStringList lines = dayLines(data(""));
    static const QRegularExpression idOf(R"( id=(\S+) )");
    std::map<QString, QStringList> said;
    for (const QString& line : lines)
        said[idOf.match(line).captured(1)] << (line.contains(" starts on ") ? "start" : "end");
    for (const auto& [id, states] : said)
        EXPECT_EQ(states, QStringList({ "start", "end" })) << id.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_EQ(said.size(), byId.size());
}

// A receiver down while alerts start and end gets, once it is up, every
// alert it missed: once each by id and state, in their order, the id as the
// Idempotency-Key.
TEST_F(ProgramRun, AReceiverDownGetsWhatItMissedOnceInOrder)
{
    WebhookListener webhook;
    const QByteArray url = webhook.url();
    const quint16 port = webhook.serverPort();
    webhook.close();
    const QString moving = QStringLiteral("testsrc=size=320x240:rate=25");
    const QString black = QStringLiteral("color=c=black:size=320x240:rate=25");
    QList<PlaylistEntry> queue;
    int n = 0;
    for (const auto& [video, seconds] : { std::pair { moving, 3 }, { black, 4 }, { moving, 3 }, { black, 4 }, { moving, 30 } }) {
        const QString name = QStringLiteral("part%1.mp4").arg(++n);
        ASSERT_TRUE(makeClip(data("Movies/" + name), { video, double(seconds) }));
        PlaylistEntry entry;
        entry.Time = QStringLiteral("18/12/2026 10:00:%1").arg(n, 2, 10, QChar('0'));
        entry.File = name;
        entry.Duration = seconds;
        entry.CAT = 1;
        queue << entry;
    }
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
    TempDrives::writeFile(data("pelr.ini"),
        "[General]\r\nDIRECTSTART=1\r\nAlertBlackSeconds=1\r\nAlertSilenceSeconds=0\r\nAlertWebhook=" + url + "\r\n");
    start(false);
    ASSERT_TRUE(serveUntil([&] { return dayLines(data("")).size() >= 4; }, 90000))
        << dayLines(data("")).join('\n').toStdString();
    ASSERT_TRUE(webhook.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(serveUntil([&] { return webhook.requests.size() >= 4; }, 45000)) << webhook.requests.size();
    serveUntil([] { return false; }, 2000);
    ASSERT_TRUE(stopWith(SIGTERM));

    QStringList heard, said;
    for (const WebhookListener::Request& request : webhook.requests) {
        const QJsonObject o = bodyOf(request);
        heard << o["id"].toString() + ' ' + o["state"].toString();
        EXPECT_EQ(request.idempotencyKey, o["id"].toString().toLatin1());
    }
    static const QRegularExpression idOf(R"( id=(\S+) )");
    for (const QString& line : dayLines(data("")))
        said << idOf.match(line).captured(1) + (line.contains(" starts on ") ? " start" : " end");
    EXPECT_EQ(heard, said);
    EXPECT_EQ(heard.size(), 4);
}
