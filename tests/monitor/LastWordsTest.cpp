#include "common/TempDrives.h"
#include "monitor/AlertSender.h"
#include "monitor/LastWords.h"
#include "platform/Rfc3339.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The words a dying program says (made beforehand, said with plain system
// calls): within their bound, to the log, the day file, the alert command and
// the webhook (the answer is not awaited past the bound), with the note the
// next run reads to say the start again where the webhook did not take it and
// to end the alert. Said once: a second call says nothing.
TEST(LastWords, AreSaidEverywhereWithinTheirBoundAndEndedByTheNextRun)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    QTemporaryDir state;
    WebhookListener receiver;
    const QString heard = state.filePath("heard.json");
    LastWords::arm({ "C:\\Pellior3", state.path(), state.filePath("pellior.log"), "Channel 9",
        QString::fromLatin1(receiver.url()), "tee \"" + heard + "\"", "The \"Big\" Match", "/media/match.mp4" });
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QElapsedTimer clock;
    clock.start();
    LastWords::say("program crashed (SIGSEGV)");
    // The receiver answers on this thread only once the words are said: they wait their bound, no longer.
    EXPECT_LE(clock.elapsed(), LastWords::WithinMs + 500);
    LastWords::say("said twice");

    ASSERT_TRUE(serveUntil([&] { return !receiver.requests.isEmpty(); }, 5000));
    const QJsonObject start = QJsonDocument::fromJson(receiver.requests[0].body).object();
    EXPECT_EQ(start["alert"].toString(), "no-output");
    EXPECT_EQ(start["state"].toString(), "start");
    EXPECT_EQ(start["severity"].toString(), "critical");
    EXPECT_EQ(start["reason"].toString(), "program crashed (SIGSEGV)");
    EXPECT_EQ(start["entry"].toString(), "The \"Big\" Match");
    EXPECT_EQ(start["channel"].toString(), "Channel 9");
    EXPECT_EQ(receiver.requests[0].idempotencyKey, start["id"].toString().toLatin1());
    const QDateTime since = fromRfc3339(start["since"].toString());
    ASSERT_TRUE(since.isValid()) << start["since"].toString().toStdString();
    EXPECT_EQ(rfc3339(since), start["since"].toString());
    EXPECT_GE(since, before);
    EXPECT_LE(since, QDateTime::currentDateTime().addSecs(1));

    const QString dayFile = drives.drive('C') + "/Pellior3/alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log";
    const QString line = QString::fromLatin1(TempDrives::readFile(dayFile));
    EXPECT_TRUE(line.startsWith(start["since"].toString() + " no-output starts on The \"Big\" Match (/media/match.mp4) id="
        + start["id"].toString() + " severity=critical reason=\"program crashed (SIGSEGV)\"\r\n")) << line.toStdString();
    EXPECT_TRUE(QString::fromUtf8(TempDrives::readFile(state.filePath("pellior.log")))
            .contains("pellior.monitor: alert: no-output starts on"));
    ASSERT_TRUE(serveUntil([&] { return QFile(heard).size() > 0; }, 5000));
    EXPECT_EQ(QJsonDocument::fromJson(TempDrives::readFile(heard)).object()["id"], start["id"]);

    // The next run: the start again (the webhook's answer came too late to count), then its end.
    AlertSender nextRun(state.path(), { 3000, 100, 400, 60000 });
    nextRun.closeLastRun(QString::fromLatin1(receiver.url()), {});
    ASSERT_TRUE(serveUntil([&] { return receiver.requests.size() >= 3; }, 5000));
    const QJsonObject again = QJsonDocument::fromJson(receiver.requests[1].body).object();
    const QJsonObject end = QJsonDocument::fromJson(receiver.requests[2].body).object();
    EXPECT_EQ(again["id"], start["id"]);
    EXPECT_EQ(again["state"].toString(), "start");
    EXPECT_EQ(end["id"], start["id"]);
    EXPECT_EQ(end["state"].toString(), "end");
    EXPECT_EQ(end["reason"].toString(), "program restarted");
    EXPECT_FALSE(QFile::exists(state.filePath("alerts-last-words.log")));
}
