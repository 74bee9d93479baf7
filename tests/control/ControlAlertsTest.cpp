// The output's alerts through the control API: raised on a thread of the
// monitor's, listed in the status while they stand, and told to event clients.
#include "FakeProgram.h"
#include "control/ControlAlerts.h"
#include "control/EventStream.h"
#include "monitor/StandingAlerts.h"
#include "platform/Rfc3339.h"
#include "support/HttpAsk.h"
#include "support/ServeUntil.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Asks over a real socket, as a client would. A reply that is not JSON or has no "alerts" also
// comes back as an empty array.
QJsonArray alertsOf(quint16 port)
{
    return QJsonDocument::fromJson(rawHttp(port, httpRequest("GET", "/api/v1/status", FakeApi::Token)).body)["alerts"].toArray();
}

}

TEST(ControlAlerts, StandInTheStatusAndComeAsEvents)
{
    FakeApi fake;
    ControlAlerts::follow(fake.api);
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(fake.port())));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + FakeApi::Token);
    QWebSocket client;
    QList<QJsonObject> heard;
    QObject::connect(&client, &QWebSocket::textMessageReceived,
        [&](const QString& text) { heard << QJsonDocument::fromJson(text.toUtf8()).object(); });
    client.open(request);
    // The client must be counted before an alert is raised: an event published earlier would not
    // reach it, and heard[0] would not be the start.
    ASSERT_TRUE(serveUntil([&] { return fake.api.events().clients() == 1; }, 5000));
    EXPECT_TRUE(alertsOf(fake.port()).isEmpty());

    // Set three seconds back so that the length told at the end is at least 3.0 without the test
    // waiting that long.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-3);
    // Joined at once, so start() has returned before the status is asked.
    std::thread([&] { StandingAlerts::instance().start("silence", "Evening News", "news.mp4", since); }).join();
    const QJsonArray standing = alertsOf(fake.port());
    ASSERT_EQ(standing.size(), 1);
    EXPECT_EQ(standing[0]["name"], "silence");
    EXPECT_EQ(standing[0]["entry"], "Evening News");
    EXPECT_EQ(standing[0]["file"], "news.mp4");
    EXPECT_EQ(standing[0]["since"], rfc3339(since));
    EXPECT_EQ(standing[0]["severity"], "critical");
    const QString id = standing[0]["id"].toString();
    EXPECT_FALSE(id.isEmpty());

    std::thread([] { StandingAlerts::instance().end("silence"); }).join();
    // The messages arrive through this thread's event loop, so heard grows only while events are
    // handled. The assertion also guards the indexing of heard[0] and heard[1] below.
    ASSERT_TRUE(serveUntil([&] { return heard.size() >= 2; }, 5000));
    EXPECT_EQ(heard[0]["event"], "alert-start");
    EXPECT_EQ(heard[0]["alert"].toObject()["name"], "silence");
    EXPECT_EQ(heard[1]["event"], "alert-end");
    // end() was given only the name, so the file here comes from the alert as it was started.
    EXPECT_EQ(heard[1]["alert"].toObject()["file"], "news.mp4");
    EXPECT_GE(heard[1]["alert"].toObject()["seconds"].toDouble(), 3.0);
    // One id from the start to the end, which tells when it ended.
    EXPECT_EQ(heard[0]["alert"].toObject()["id"], id);
    EXPECT_EQ(heard[1]["alert"].toObject()["id"], id);
    EXPECT_TRUE(fromRfc3339(heard[1]["alert"].toObject()["ended"].toString()).isValid());
    EXPECT_TRUE(alertsOf(fake.port()).isEmpty());
}
