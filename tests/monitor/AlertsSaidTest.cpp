#include "common/TempDrives.h"
#include "monitor/AlertNotice.h"
#include "monitor/AlertSayer.h"
#include "monitor/AlertSender.h"
#include "monitor/StandingAlerts.h"
#include "platform/FileWriteQueue.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Alert blackAlert()
{
    return { "black", QDateTime(QDate(2026, 12, 26), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600), "The \"Big\" Match",
        "/media/Movies/match.mp4", "id-1", {}, QDateTime(QDate(2026, 12, 26), QTime(1, 2, 15), Qt::OffsetFromUTC, 3600) };
}

QJsonObject objectOf(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

QStringList bodiesOf(const WebhookListener& listener)
{
    QStringList bodies;
    for (const WebhookListener::Request& r : listener.requests) {
        const QJsonObject o = objectOf(r.body);
        bodies << o["id"].toString() + ' ' + o["state"].toString();
    }
    return bodies;
}

QByteArray notice(const QString& id, const QString& state)
{
    return R"({"id":")" + id.toUtf8() + R"(","state":")" + state.toUtf8() + R"("})";
}

// Timings that keep a test short: a retry after 100 ms, doubling up to 400 ms.
AlertDelivery::Timings quick(qint64 giveUpMs = 60000)
{
    return { 3000, 100, 400, giveUpMs };
}

}

// The JSON object goes out as given, its keys in that order, texts escaped,
// times RFC 3339 with their offset; the end has when it ended and how long
// it lasted; the line says the same on one line, whatever a title holds.
TEST(AlertNotice, TheJsonObjectAndTheLineOfAStartAndAnEnd)
{
    EXPECT_EQ(AlertNotice::json(blackAlert(), "Channel 9"),
        R"({"alert":"black","state":"start","id":"id-1","severity":"critical","entry":"The \"Big\" Match",)"
        R"("file":"/media/Movies/match.mp4","since":"2026-12-26T01:02:03+01:00","channel":"Channel 9"})");
    EXPECT_EQ(AlertNotice::json(blackAlert(), "Channel 9", 12.34),
        R"({"alert":"black","state":"end","id":"id-1","severity":"critical","entry":"The \"Big\" Match",)"
        R"("file":"/media/Movies/match.mp4","since":"2026-12-26T01:02:03+01:00","channel":"Channel 9",)"
        R"("ended":"2026-12-26T01:02:15+01:00","seconds":12.3})");
    EXPECT_EQ(AlertNotice::line(blackAlert(), 12.34),
        "black ends after 12.3 s on The \"Big\" Match (/media/Movies/match.mp4) id=id-1 severity=critical");

    Alert silence = blackAlert();
    silence.name = "silence";
    silence.reason = "no sound server";
    silence.entry = "Two\nlines";
    EXPECT_EQ(objectOf(AlertNotice::json(silence, "C"))["reason"].toString(), "no sound server");
    EXPECT_EQ(AlertNotice::line(silence),
        "silence starts on Two lines (/media/Movies/match.mp4) id=id-1 severity=critical reason=\"no sound server\"");
    for (const char* warning : { "queue-end", "loudness", "stream-down" })
        EXPECT_EQ(Alert::severityOf(warning), "warning") << warning;
    for (const char* critical : { "black", "frozen", "silence", "no-output", "stall" })
        EXPECT_EQ(Alert::severityOf(critical), "critical") << critical;
    EXPECT_NE(Alert::newId(), Alert::newId());
}

// A webhook that fails is tried again after a pause that doubles, with the
// alert's id as its Idempotency-Key, the alerts kept in their order; one
// start or end handed on twice goes once. The alert command gets the JSON
// on its standard input, started without a shell.
TEST(AlertSender, PostsEachOnceByIdInOrderUntilTaken)
{
    WebhookListener listener({ 500, 503, 500 });
    QTemporaryDir dir;
    const QString heard = dir.filePath("heard; rm -rf x.json");
    AlertSender sender({}, quick());
    sender.send("a", "start", notice("a", "start"), listener.url(), "tee \"" + heard + "\"");
    sender.send("a", "start", notice("a", "start"), listener.url(), {});
    sender.send("b", "start", notice("b", "start"), listener.url(), {});
    sender.send("a", "end", notice("a", "end"), listener.url(), {});
    ASSERT_TRUE(serveUntil([&] { return listener.requests.size() >= 6; }, 20000)) << listener.requests.size();
    EXPECT_EQ(bodiesOf(listener), QStringList({ "a start", "a start", "a start", "a start", "b start", "a end" }));
    EXPECT_EQ(listener.requests[0].idempotencyKey, "a");
    EXPECT_EQ(listener.requests[5].idempotencyKey, "a");
    EXPECT_EQ(listener.requests[4].idempotencyKey, "b");
    EXPECT_EQ(listener.requests[0].contentType, "application/json");
    // 100, 200, 400 ms between the tries.
    EXPECT_GE(listener.requests[0].at.msecsTo(listener.requests[1].at), 90);
    EXPECT_GE(listener.requests[2].at.msecsTo(listener.requests[3].at), 390);
    ASSERT_TRUE(serveUntil([&] { return QFile(heard).size() > 0; }, 10000));
    EXPECT_EQ(TempDrives::readFile(heard), notice("a", "start") + "\n");
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(listener.requests.size(), 6);
}

// A slow receiver gets each alert once; a receiver that is down gets, once
// it is up, what it missed, once each by id, in order; one that never takes
// an alert is given up after its time, and the next goes on.
TEST(AlertSender, ASlowOrAbsentReceiverGetsEachAlertOnce)
{
    WebhookListener slow;
    slow.answerAfterMs = 1500;
    AlertSender sender({}, quick());
    sender.send("s1", "start", notice("s1", "start"), slow.url(), {});
    sender.send("s1", "end", notice("s1", "end"), slow.url(), {});
    ASSERT_TRUE(serveUntil([&] { return slow.requests.size() >= 2; }, 10000));
    serveUntil([] { return false; }, 1700);
    EXPECT_EQ(bodiesOf(slow), QStringList({ "s1 start", "s1 end" }));

    WebhookListener down;
    const QByteArray url = down.url();
    const quint16 port = down.serverPort();
    down.close();
    for (const QString id : { "d1", "d2", "d3" })
        sender.send(id, "start", notice(id, "start"), url, {});
    serveUntil([] { return false; }, 1500);
    ASSERT_TRUE(down.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(serveUntil([&] { return down.requests.size() >= 3; }, 10000));
    serveUntil([] { return false; }, 600);
    EXPECT_EQ(bodiesOf(down), QStringList({ "d1 start", "d2 start", "d3 start" }));

    WebhookListener refusing(QList<int>(100, 500));
    AlertSender givingUp({}, quick(700));
    givingUp.send("g1", "start", notice("g1", "start"), refusing.url(), {});
    givingUp.send("g2", "start", notice("g2", "start"), refusing.url("/ok"), {});
    ASSERT_TRUE(serveUntil([&] { return !refusing.requests.isEmpty() && refusing.requests.last().path == "/ok"; }, 10000));
    EXPECT_GE(refusing.requests.size(), 4);
    EXPECT_LE(refusing.requests.size(), 6);
}

// What the webhook has not taken and the alerts that stand are kept beside:
// the next run posts what waited, then ends each alert the last one left
// standing ("program restarted", the same id), in the day file as well.
TEST(AlertSender, TheNextRunPostsWhatWaitedAndEndsWhatStood)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    QTemporaryDir state;
    WebhookListener receiver;
    const QByteArray url = receiver.url();
    const quint16 port = receiver.serverPort();
    receiver.close();
    Alert frozen = blackAlert();
    frozen.name = "frozen";
    frozen.id = "f-1";
    frozen.since = QDateTime::currentDateTime().addSecs(-5);
    frozen.ended = {};
    {
        AlertSender lastRun(state.path(), quick());
        lastRun.stands(frozen, "C:\\Pellior3", "Channel 9");
        lastRun.send("f-1", "start", AlertNotice::json(frozen, "Channel 9"), url, {});
        serveUntil([] { return false; }, 300);
    }
    ASSERT_TRUE(receiver.listen(QHostAddress::LocalHost, port));
    AlertSender nextRun(state.path(), quick());
    nextRun.closeLastRun(url, {});
    ASSERT_TRUE(serveUntil([&] { return receiver.requests.size() >= 2; }, 10000));
    serveUntil([] { return false; }, 300);
    ASSERT_EQ(bodiesOf(receiver), QStringList({ "f-1 start", "f-1 end" }));
    const QJsonObject end = objectOf(receiver.requests[1].body);
    EXPECT_EQ(end["reason"].toString(), "program restarted");
    EXPECT_EQ(end["alert"].toString(), "frozen");
    EXPECT_EQ(end["channel"].toString(), "Channel 9");
    EXPECT_NEAR(end["seconds"].toDouble(), 5.3, 0.8);

    FileWriteQueue::drain();
    const QString dayFile = drives.drive('C') + "/Pellior3/alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log";
    const QString lines = QString::fromLatin1(TempDrives::readFile(dayFile));
    EXPECT_TRUE(lines.contains(" frozen ends after ")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("id=f-1 severity=critical reason=\"program restarted\"")) << lines.toStdString();

    // Closed once: a run after that has nothing left to end.
    AlertSender third(state.path(), quick());
    third.closeLastRun(url, {});
    serveUntil([] { return false; }, 500);
    EXPECT_EQ(receiver.requests.size(), 2);
}

// An alert that starts and ends is said everywhere: the day file in the
// data folder, and the webhook (start, then end with how long it lasted), by
// one id. A start of an alert that stands already says nothing again;
// another room's `raise` names the entry on air.
TEST(AlertSayer, SaysEachStartAndEndInTheDayFileAndToTheWebhook)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    WebhookListener listener;
    AlertSayer sayer;
    sayer.setPlaces({ "C:\\Pellior3", "Channel 9", listener.url(), {} });
    StandingAlerts& alerts = StandingAlerts::instance();
    int ended = 0;
    const QMetaObject::Connection counting
        = QObject::connect(&alerts, &StandingAlerts::alertEnded, [&](const Alert&, double) { ++ended; });
    alerts.start("silence", "Song", "/media/song.mp4", QDateTime::currentDateTime(), "no sound server");
    alerts.start("silence", "Song", "/media/song.mp4");
    EXPECT_EQ(alerts.standing().size(), 1);
    EXPECT_TRUE(alerts.stands("silence"));
    alerts.end("silence");
    alerts.end("silence");
    alerts.setEntry("Last entry", "/media/last.mp4");
    alerts.raise("queue-end", "nothing follows");
    alerts.end("queue-end");
    EXPECT_TRUE(alerts.standing().isEmpty());
    EXPECT_EQ(ended, 2);
    QObject::disconnect(counting);

    ASSERT_TRUE(serveUntil([&] { return listener.requests.size() >= 4; }, 10000));
    const QJsonObject start = objectOf(listener.requests[0].body);
    const QJsonObject end = objectOf(listener.requests[1].body);
    EXPECT_EQ(start["state"].toString(), "start");
    EXPECT_EQ(start["alert"].toString(), "silence");
    EXPECT_EQ(start["reason"].toString(), "no sound server");
    EXPECT_EQ(start["channel"].toString(), "Channel 9");
    EXPECT_FALSE(start.contains("seconds"));
    EXPECT_FALSE(start["id"].toString().isEmpty());
    EXPECT_EQ(end["id"], start["id"]);
    EXPECT_EQ(end["state"].toString(), "end");
    EXPECT_GE(end["seconds"].toDouble(-1), 0);
    EXPECT_TRUE(end["ended"].toString().contains('T'));
    const QJsonObject queueEnd = objectOf(listener.requests[2].body);
    EXPECT_EQ(queueEnd["severity"].toString(), "warning");
    EXPECT_EQ(queueEnd["entry"].toString(), "Last entry");

    FileWriteQueue::drain();
    const QString dayFile = drives.drive('C') + "/Pellior3/alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log";
    const QStringList lines = QString::fromLatin1(TempDrives::readFile(dayFile)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    const QString id = start["id"].toString();
    EXPECT_TRUE(lines[0].endsWith(" silence starts on Song (/media/song.mp4) id=" + id
        + " severity=critical reason=\"no sound server\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" silence ends after ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(" id=" + id + " ")) << lines[1].toStdString();
}
