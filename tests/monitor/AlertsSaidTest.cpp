#include "common/TempDrives.h"
#include "monitor/AlertNotice.h"
#include "monitor/AlertSayer.h"
#include "monitor/AlertSender.h"
#include "monitor/StandingAlerts.h"
#include "platform/FileWriteQueue.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Alert blackAlert()
{
    return { "black", QDateTime(QDate(2026, 12, 26), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600),
        "The \"Big\" Match", "/media/Movies/match.mp4" };
}

}

// The JSON object goes out as given, its keys in that order, texts escaped.
TEST(AlertNotice, TheJsonObjectOfAStartAndAnEnd)
{
    EXPECT_EQ(AlertNotice::json(blackAlert(), "Channel 9"),
        R"({"alert":"black","state":"start","entry":"The \"Big\" Match","file":"/media/Movies/match.mp4",)"
        R"("since":"2026-12-26T01:02:03+01:00","channel":"Channel 9"})");
    EXPECT_EQ(AlertNotice::json(blackAlert(), "Channel 9", 12.34),
        R"({"alert":"black","state":"end","entry":"The \"Big\" Match","file":"/media/Movies/match.mp4",)"
        R"("since":"2026-12-26T01:02:03+01:00","channel":"Channel 9","seconds":12.3})");
    EXPECT_EQ(AlertNotice::line(blackAlert(), 12.34),
        "black ends after 12.3 s on The \"Big\" Match (/media/Movies/match.mp4)");
}

// A webhook that fails is tried again after a pause, the alerts kept in
// their order; one that never answers well is given up after its tries. The
// alert command gets the JSON on its standard input, started without a
// shell: what its arguments say is no command.
TEST(AlertSender, PostsWithRetriesAndRunsTheCommand)
{
    WebhookListener listener({ 500 });
    QTemporaryDir dir;
    const QString heard = dir.filePath("heard; rm -rf x.json");
    AlertSender sender;
    sender.send(R"({"alert":"black"})", listener.url(), "tee \"" + heard + "\"");
    sender.send(R"({"alert":"frozen"})", listener.url(), {});
    ASSERT_TRUE(serveUntil([&] { return listener.requests.size() >= 3; }, 20000)) << listener.requests.size();
    EXPECT_EQ(listener.requests[0].body, R"({"alert":"black"})");
    EXPECT_EQ(listener.requests[1].body, R"({"alert":"black"})");
    EXPECT_EQ(listener.requests[2].body, R"({"alert":"frozen"})");
    EXPECT_EQ(listener.requests[0].path, "/alerts");
    EXPECT_EQ(listener.requests[0].contentType, "application/json");
    EXPECT_GE(listener.requests[0].at.msecsTo(listener.requests[1].at), 900);
    ASSERT_TRUE(serveUntil([&] { return QFile(heard).size() > 0; }, 10000));
    EXPECT_EQ(TempDrives::readFile(heard), "{\"alert\":\"black\"}\n");

    WebhookListener failing({ 503, 503, 503 });
    sender.send(R"({"alert":"stall"})", failing.url(), {});
    sender.send(R"({"alert":"silence"})", failing.url(), {});
    ASSERT_TRUE(serveUntil([&] { return failing.requests.size() >= AlertSender::Tries + 1; }, 20000));
    EXPECT_EQ(failing.requests[AlertSender::Tries - 1].body, R"({"alert":"stall"})");
    EXPECT_EQ(failing.requests[AlertSender::Tries].body, R"({"alert":"silence"})");
}

// An alert that starts and ends is said everywhere: the day file in the
// data folder, and the webhook (start, then end with how long it lasted).
// A start of an alert that stands already says nothing again.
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
    alerts.start("silence", "Song", "/media/song.mp4");
    alerts.start("silence", "Song", "/media/song.mp4");
    EXPECT_EQ(alerts.standing().size(), 1);
    EXPECT_TRUE(alerts.stands("silence"));
    alerts.end("silence");
    alerts.end("silence");
    EXPECT_TRUE(alerts.standing().isEmpty());
    EXPECT_EQ(ended, 1);
    QObject::disconnect(counting);

    ASSERT_TRUE(serveUntil([&] { return listener.requests.size() >= 2; }, 10000));
    const QJsonObject start = QJsonDocument::fromJson(listener.requests[0].body).object();
    const QJsonObject end = QJsonDocument::fromJson(listener.requests[1].body).object();
    EXPECT_EQ(start["state"].toString(), "start");
    EXPECT_EQ(start["alert"].toString(), "silence");
    EXPECT_EQ(start["channel"].toString(), "Channel 9");
    EXPECT_FALSE(start.contains("seconds"));
    EXPECT_EQ(end["state"].toString(), "end");
    EXPECT_GE(end["seconds"].toDouble(-1), 0);

    FileWriteQueue::drain();
    const QString dayFile = drives.drive('C') + "/Pellior3/alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log";
    const QStringList lines = QString::fromLatin1(TempDrives::readFile(dayFile)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].endsWith(" silence starts on Song (/media/song.mp4)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" silence ends after ")) << lines[1].toStdString();
}
