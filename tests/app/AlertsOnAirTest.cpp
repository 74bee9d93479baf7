// The watch on the output in the real program: black, frozen and silent
// clips on air alert at a real local webhook and in the day file, ordinary
// clips and a short black gap do not; the service manager hears that the
// program is ready, alive and stopping on a real notify socket, and a held
// UI thread stops its watchdog messages and alerts as a stall.
#include "ProgramRun.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "support/MediaClip.h"
#include "support/NotifySocket.h"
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

namespace {

struct Clip {
    QString name;
    ClipRecipe recipe;
};

const QString Moving = QStringLiteral("testsrc=size=320x240:rate=25");

// The queue of `clips`, each an entry of category 1 (C:\Pellior3\Movies).
void writeQueue(const QString& folder, const QList<Clip>& clips)
{
    QList<PlaylistEntry> queue;
    for (const Clip& clip : clips) {
        ASSERT_TRUE(makeClip(folder + "/" + clip.name, clip.recipe)) << clip.name.toStdString();
        PlaylistEntry entry;
        entry.Time = QStringLiteral("18/12/2026 10:00:%1").arg(queue.size() + 1, 2, 10, QChar('0'));
        entry.File = clip.name;
        entry.Duration = qint32(clip.recipe.seconds);
        entry.CAT = 1;
        queue << entry;
    }
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
}

struct Heard {
    QJsonObject json;
    qint64 atMs;
};

}

// Each alert's start comes within its threshold plus 3 s of its clip's start
// and its end within 3 s of the next clip's start, at the webhook as in the
// day file; the ordinary clips and a black gap shorter than the threshold give none.
TEST_F(ProgramRun, BlackFrozenAndSilentClipsAlertAndOrdinaryOnesDoNot)
{
    PrivateSoundServer sound;
    if (!sound.ready()) GTEST_SKIP() << "no sound server could be started";
    WebhookListener webhook;
    constexpr double Threshold = 3;
    const QList<Clip> clips {
        { "first.mp4", { Moving, 4 } },
        { "black.mp4", { "color=c=black:size=320x240:rate=25", 7 } },
        { "second.mp4", { Moving, 4 } },
        { "still.mp4", { "color=c=0x336699:size=320x240:rate=25", 7 } },
        { "gap.mp4", { "color=c=black:size=320x240:rate=25", 1.5 } },
        { "third.mp4", { Moving, 4 } },
        { "silent.mp4", { .video = Moving, .seconds = 7, .tone = false, .silentTrack = true } },
        { "fourth.mp4", { Moving, 4 } },
    };
    ASSERT_NO_FATAL_FAILURE(writeQueue(data("Movies"), clips));
    TempDrives::writeFile(data("pelr.ini"),
        "[General]\r\nDIRECTSTART=1\r\nAlertBlackSeconds=3\r\nAlertFrozenSeconds=3\r\nAlertSilenceSeconds=3\r\n"
        "ChannelName=Test Channel\r\nAlertWebhook="
            + webhook.url() + "\r\n");
    start(false);

    // When each entry went on air, told by its line in the play log.
    QElapsedTimer clock;
    clock.start();
    std::map<QString, qint64> started;
    QList<Heard> heard;
    qint64 lookedMs = -1000;
    bool played = false;
    const auto follow = [&] {
        if (played || clock.elapsed() - lookedMs < 50) return played;
        lookedMs = clock.elapsed();
        for (const QString& line : playLogLines().filter(QRegularExpression("^MVL - ")))
            started.try_emplace(line.section("  -  ", 1).section(" - ", 0, 0), lookedMs);
        while (heard.size() < webhook.requests.size())
            heard << Heard { QJsonDocument::fromJson(webhook.requests[heard.size()].body).object(), lookedMs };
        played = started.count("fourth.mp4") && lookedMs - started["fourth.mp4"] > 4500 && !heard.isEmpty()
            && heard.last().json["alert"] == "queue-end";
        return played;
    };
    ASSERT_TRUE(serveUntil(follow, 180000)) << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));

    const std::map<QString, std::pair<QString, QString>> expected {
        { "black", { "black.mp4", "second.mp4" } },
        { "frozen", { "still.mp4", "gap.mp4" } },
        { "silence", { "silent.mp4", "fourth.mp4" } },
    };
    QStringList said;
    for (const Heard& h : heard) said << h.json["alert"].toString() + ' ' + h.json["state"].toString();
    // The queue runs out after the last clip: that is an alert too, ended by the stop.
    EXPECT_EQ(said,
        QStringList({ "black start", "black end", "frozen start", "frozen end", "silence start", "silence end",
            "queue-end start" }));
    for (const Heard& h : heard) {
        const QString alert = h.json["alert"].toString();
        if (!expected.count(alert)) continue;
        const auto& [clip, next] = expected.at(alert);
        EXPECT_TRUE(h.json["file"].toString().endsWith("/" + clip)) << h.json["file"].toString().toStdString();
        EXPECT_EQ(h.json["entry"].toString(), QFileInfo(clip).completeBaseName());
        EXPECT_EQ(h.json["channel"].toString(), "Test Channel");
        EXPECT_TRUE(QDateTime::fromString(h.json["since"].toString(), Qt::ISODate).isValid());
        if (h.json["state"] == "start") {
            const qint64 after = h.atMs - started[clip];
            EXPECT_GE(after, qint64(Threshold * 1000) - 500) << alert.toStdString();
            EXPECT_LE(after, qint64((Threshold + 3) * 1000)) << alert.toStdString();
        } else {
            EXPECT_LE(h.atMs - started[next], 3000) << alert.toStdString();
            EXPECT_GE(h.json["seconds"].toDouble(), Threshold - 0.5) << alert.toStdString();
        }
    }

    QStringList dayLines;
    for (const QFileInfo& file : QDir(data("")).entryInfoList({ "alerts-*.log" }, QDir::Files, QDir::Name))
        dayLines += QString::fromLatin1(TempDrives::readFile(file.filePath())).split("\r\n", Qt::SkipEmptyParts);
    QStringList dayFileSaid;
    static const QRegularExpression words(R"(^\S+ (\S+) (starts|ends) )");
    for (const QString& line : dayLines) {
        const QRegularExpressionMatch match = words.match(line);
        dayFileSaid << match.captured(1) + (match.captured(2) == "starts" ? " start" : " end");
    }
    EXPECT_EQ(dayFileSaid, said + QStringList { "queue-end end" }) << dayLines.join('\n').toStdString();
    EXPECT_EQ(diagnosticLines().filter("pellior.monitor: alert: black starts on black").size(), 1);
}

// Under a service manager's notify socket with a 2 s watchdog: READY=1
// within 10 s, WATCHDOG=1 at least every 1.1 s on air but none while the UI
// thread is held (the test's hook), which alerts as a stall meanwhile; the
// status line names the entry on air, then the queue running out; STOPPING=1
// at the stop.
TEST_F(ProgramRun, TellsTheServiceManagerItIsReadyAliveAndStopping)
{
    NotifySocket socket;
    ASSERT_TRUE(socket.ready());
    WebhookListener webhook;
    constexpr int HoldMs = 3000;
    prepareSession(5, "AlertStallSeconds=1\r\nAlertWebhook=" + webhook.url() + "\r\n");
    qputenv("NOTIFY_SOCKET", socket.path().toLocal8Bit());
    qputenv("WATCHDOG_USEC", "2000000");
    qputenv("PELLIOR_TEST_HOLD_UI", "3:" + QByteArray::number(HoldMs));
    start(false);
    qunsetenv("NOTIFY_SOCKET");
    qunsetenv("WATCHDOG_USEC");
    qunsetenv("PELLIOR_TEST_HOLD_UI");

    std::optional<qint64> stallHeardMs;
    const auto follow = [&] {
        socket.messages();
        if (!stallHeardMs && !webhook.requests.isEmpty()) stallHeardMs = socket.nowMs();
        return entryLines() >= 5 && socket.times("STATUS=On air: clip5").size() == 1
            && socket.nowMs() - socket.times("STATUS=On air: clip5")[0] > 1500
            && !socket.times("STATUS=Off air: queue ran out").isEmpty() && webhook.requests.size() >= 3;
    };
    ASSERT_TRUE(serveUntil(follow, 90000)) << playLogLines().join('\n').toStdString();
    const qint64 stoppedAtMs = socket.nowMs();
    ASSERT_TRUE(stopWith(SIGTERM));
    ASSERT_TRUE(serveUntil([&] { return !socket.times("STOPPING=1").isEmpty(); }, 5000));

    const QList<qint64> ready = socket.times("READY=1");
    ASSERT_EQ(ready.size(), 1);
    EXPECT_LE(ready[0], 10000);
    const QList<qint64> beats = socket.times("WATCHDOG=1");
    const qint64 onAirMs = socket.times("STATUS=On air: clip1").value(0, -1);
    ASSERT_GE(onAirMs, 0);
    QList<qint64> gaps;
    for (qsizetype i = 1; i < beats.size(); ++i)
        if (beats[i] > onAirMs && beats[i - 1] < stoppedAtMs) gaps << beats[i] - beats[i - 1];
    ASSERT_FALSE(gaps.isEmpty());
    std::sort(gaps.begin(), gaps.end());
    // One gap is the hold; every other beat comes within 1.1 s of the one before.
    EXPECT_GE(gaps.last(), HoldMs - 100);
    gaps.removeLast();
    EXPECT_LE(gaps.last(), 1100) << gaps.size();
    EXPECT_EQ(socket.times("STOPPING=1").size(), 1);
    EXPECT_GT(socket.times("STOPPING=1")[0], stoppedAtMs);

    // The stall was told while the thread was held, from the watch's own
    // thread, and it is the one fault of the output: it missed no frame but for it.
    QStringList said;
    for (const WebhookListener::Request& request : webhook.requests) {
        const QJsonObject json = QJsonDocument::fromJson(request.body).object();
        said << json["alert"].toString() + ' ' + json["state"].toString();
    }
    // The queue ran out after clip5, and the stop ended that.
    ASSERT_EQ(said.mid(0, 3), QStringList({ "stall start", "stall end", "queue-end start" }));
    EXPECT_TRUE(said.mid(3).isEmpty() || said.mid(3) == QStringList { "queue-end end" }) << said.join(", ").toStdString();
    const QJsonObject stall = QJsonDocument::fromJson(webhook.requests[0].body).object();
    EXPECT_EQ(stall["alert"].toString(), "stall");
    EXPECT_EQ(stall["state"].toString(), "start");
    EXPECT_EQ(stall["entry"].toString(), "clip3");
    ASSERT_TRUE(stallHeardMs);
    const auto held = std::find_if(beats.begin(), beats.end(), [&](qint64 at) { return at > *stallHeardMs; });
    ASSERT_NE(held, beats.begin());
    ASSERT_NE(held, beats.end());
    EXPECT_GE(*held - *(held - 1), HoldMs - 100);
}
