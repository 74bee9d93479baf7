// The control API of the real program on air: its status agrees with the play
// log, its actions do what the operator's buttons do, its events come as the
// play log's lines do and its guide is the queue's, in the file beside the
// day schedule too.
#include "ProgramRun.h"
#include "control/ControlListener.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "platform/Rfc3339.h"
#include "support/HttpAsk.h"
#include "support/ServeUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWebSocket>
#include <atomic>
#include <csignal>

namespace {

constexpr const char* Token = "on-air-token";
const QString QueuePath = QStringLiteral("C:\\Pellior3\\PlayList.Ref");

// The events socket on a thread of its own, so that each message's arrival is
// its own and not the time the test next served its events.
class EventsHeard {
public:
    EventsHeard(quint16 port)
    {
        m_thread.start();
        QMetaObject::invokeMethod(m_context, [this, port] {
            QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(port)));
            request.setRawHeader("Authorization", QByteArray("Bearer ") + Token);
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, m_context);
            QObject::connect(socket, &QWebSocket::connected, [this] { m_connected = true; });
            QObject::connect(socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
                const QDateTime arrived = QDateTime::currentDateTime();
                QMutexLocker lock(&m_mutex);
                m_heard.append({ QJsonDocument::fromJson(text.toUtf8()).object(), arrived });
            });
            socket->open(request);
        });
    }
    ~EventsHeard()
    {
        QMetaObject::invokeMethod(m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool connected() const { return m_connected; }
    QList<std::pair<QJsonObject, QDateTime>> heard() const
    {
        QMutexLocker lock(&m_mutex);
        return m_heard;
    }

private:
    QThread m_thread;
    QObject* m_context = [this] {
        auto* context = new QObject;
        context->moveToThread(&m_thread);
        return context;
    }();
    std::atomic<bool> m_connected = false;
    mutable QMutex m_mutex;
    QList<std::pair<QJsonObject, QDateTime>> m_heard;
};

class ControlApiOnAir : public ProgramRun {
protected:
    // Paced within an address's rate of connections (ControlListener), however fast a test polls.
    HttpReply ask(const QByteArray& method, const QByteArray& path, const QByteArray& body = {}) const
    {
        constexpr qint64 GapMs = 1000 / (ControlListener::AddressConnectionsPerSecond - 4);
        if (m_asked.isValid() && m_asked.elapsed() < GapMs) serveUntil([] { return false; }, int(GapMs - m_asked.elapsed()));
        m_asked.start();
        return rawHttp(port, httpRequest(method, path, Token, body));
    }
    QJsonObject status() const { return QJsonDocument::fromJson(ask("GET", "/api/v1/status").body).object(); }
    // The files of the play log's entry lines and their times, oldest first.
    QList<std::pair<QString, QDateTime>> entries() const
    {
        static const QRegularExpression line("^MVL - (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)  -  (\\S+) - ");
        QList<std::pair<QString, QDateTime>> found;
        for (const QString& text : playLogLines())
            if (const QRegularExpressionMatch m = line.match(text); m.hasMatch())
                found.append({ m.captured(2), QDateTime::fromString(m.captured(1), "dd/MM/yyyy HH:mm:ss") });
        return found;
    }

    quint16 port = 0;
    mutable QElapsedTimer m_asked;
};

QString invalidity(const QString& file)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", { "--noout", "--dtdvalid", PELLIOR_SOURCE_DIR "/tests/control/fixtures/xmltv.dtd", file });
    lint.waitForFinished(10000);
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAll());
}

}

TEST_F(ControlApiOnAir, StatusActionsEventsAndGuideFollowTheSession)
{
    prepareSession(5, QByteArray("ControlApi=1\r\nControlPort=0\r\nControlToken=") + Token + "\r\n", {}, 8);
    // Planned from now on, so that the guide of the coming day lists them.
    QList<PlaylistEntry> queue = PlaylistFile::read(QueuePath);
    for (int i = 0; i < queue.size(); ++i)
        queue[i].Time = QDateTime::currentDateTime().addSecs(8 * i).toString("dd/MM/yyyy HH:mm:ss");
    PlaylistFile::write(QueuePath, queue);
    start(false);
    ASSERT_TRUE(serveUntil([&] { return (port = controlApiPort()) != 0; }, 30000)) << diagnosticLines().join('\n').toStdString();
    EXPECT_FALSE(TempDrives::readFile(data("pelr.ini")).contains(Token)) << "the token is kept sealed";
    EXPECT_EQ(ask("GET", "/api/v1/status").status, 200);
    EXPECT_EQ(rawHttp(port, httpRequest("GET", "/api/v1/status", "not-the-token")).status, 401);

    EventsHeard events(port);
    ASSERT_TRUE(serveUntil([&] { return events.connected(); }, 10000));

    ASSERT_TRUE(serveUntil([&] { return entries().size() >= 1; }, 60000)) << playLogLines().join('\n').toStdString();
    QJsonObject now = status();
    ASSERT_EQ(now["onAir"], true) << QJsonDocument(now).toJson().toStdString();
    const auto [file, loggedAt] = entries().last();
    const QJsonObject onAir = now["onAirEntry"].toObject();
    EXPECT_EQ(onAir["file"].toString(), file);
    const QDateTime started = fromRfc3339(onAir["start"].toString());
    ASSERT_TRUE(started.isValid()) << onAir["start"].toString().toStdString();
    EXPECT_LE(std::abs(started.secsTo(loggedAt)), 1) << onAir["start"].toString().toStdString();
    EXPECT_EQ(started.offsetFromUtc(), loggedAt.offsetFromUtc()) << "the zone's offset at that moment";
    EXPECT_NEAR(onAir["position"].toDouble(), double(loggedAt.msecsTo(QDateTime::currentDateTime())) / 1000, 1.0);
    EXPECT_EQ(now["next"].toObject()["file"], "clip2.mp4");
    EXPECT_EQ(now["mode"], "normal");
    // Healthy once the program's beat has seen the output's frames move (once a second).
    HttpReply healthy;
    EXPECT_TRUE(serveUntil([&] { return (healthy = ask("GET", "/api/v1/health")).status == 200; }, 3000))
        << healthy.body.toStdString();

    // Next: the next entry's line in the play log within a second.
    const qsizetype before = entries().size();
    const HttpReply skipped = ask("POST", "/api/v1/next");
    EXPECT_EQ(skipped.status, 200) << skipped.body.toStdString();
    QElapsedTimer next;
    next.start();
    ASSERT_TRUE(serveUntil([&] { return entries().size() > before; }, 5000));
    EXPECT_LT(next.elapsed(), 1000);
    EXPECT_EQ(entries().last().first, "clip2.mp4");

    // Pause and resume as the button does, each refused when it is already so.
    const struct {
        const char* action;
        int status;
        bool paused;
    } steps[] = { { "pause", 200, true }, { "pause", 409, true }, { "resume", 200, false }, { "resume", 409, false } };
    for (const auto& step : steps) {
        EXPECT_EQ(ask("POST", QByteArray("/api/v1/") + step.action).status, step.status) << step.action;
        EXPECT_EQ(status()["paused"].toBool(), step.paused) << step.action;
    }
    EXPECT_EQ(ask("POST", "/api/v1/logo", R"({"on":"yes"})").status, 400);
    // A spot ad's name is a plain file of the ads folder; a news line is 1-4.
    EXPECT_EQ(ask("POST", "/api/v1/spot", R"({"file":"../Movies/clip1.mp4"})").status, 400);
    EXPECT_EQ(ask("POST", "/api/v1/spot", R"({"file":"no-such-ad.mp4"})").status, 404);
    EXPECT_EQ(ask("POST", "/api/v1/news", R"({"line":9,"text":"x"})").status, 400);

    // Breaking news shows with the text given, in the operator's file, and ends.
    EXPECT_EQ(ask("POST", "/api/v1/breaking", R"({"text":"Flood warning for the valley"})").status, 200);
    EXPECT_TRUE(status()["breakingNews"].toBool());
    EXPECT_TRUE(TempDrives::readFile(data("BreakingNews.txt")).contains("Flood warning for the valley"));
    EXPECT_EQ(ask("POST", "/api/v1/breaking", R"({"text":""})").status, 200);
    EXPECT_FALSE(status()["breakingNews"].toBool());
    EXPECT_EQ(ask("POST", "/api/v1/breaking", R"({"text":""})").status, 409);
    EXPECT_EQ(ask("POST", "/api/v1/breaking", R"({"line":1})").status, 400);

    // The guide lists the entry on air and the coming ones from its real start, as the queue does, in the file too.
    const QString beside = data("playlists/guide.xml");
    HttpReply guide;
    QJsonArray entriesQueued, programmes;
    // Asked together: between two entry changes.
    const bool together = serveUntil([&] {
        const qsizetype lines = entries().size();
        guide = ask("GET", "/api/v1/guide.xml");
        entriesQueued = QJsonDocument::fromJson(ask("GET", "/api/v1/queue").body).array();
        programmes = QJsonDocument::fromJson(ask("GET", "/api/v1/guide").body)["programmes"].toArray();
        return entries().size() == lines;
    }, 10000);
    ASSERT_TRUE(together);
    ASSERT_EQ(guide.status, 200);
    ASSERT_FALSE(programmes.isEmpty()) << QJsonDocument(entriesQueued).toJson().toStdString();
    ASSERT_GE(entriesQueued.size(), programmes.size()) << QJsonDocument(entriesQueued).toJson().toStdString();
    EXPECT_EQ(programmes[0].toObject()["file"], entries().last().first) << "the entry on air is listed";
    for (int i = 0; i < programmes.size(); ++i) {
        EXPECT_EQ(programmes[i].toObject()["start"], entriesQueued[i].toObject()["start"]) << i;
        EXPECT_EQ(programmes[i].toObject()["title"], entriesQueued[i].toObject()["name"]) << i;
    }
    ASSERT_TRUE(serveUntil([&] { return TempDrives::readFile(beside) == ask("GET", "/api/v1/guide.xml").body; }, 5000))
        << TempDrives::readFile(beside).toStdString() << "\n" << guide.body.toStdString();
    EXPECT_EQ(invalidity(beside), QString());

    // Stop and Start as the buttons do; Next is refused off air.
    EXPECT_EQ(ask("POST", "/api/v1/stop").status, 200);
    ASSERT_TRUE(serveUntil([&] { return status()["onAir"] == false; }, 10000));
    EXPECT_EQ(ask("GET", "/api/v1/health").status, 503);
    const HttpReply offAir = ask("POST", "/api/v1/next");
    EXPECT_EQ(offAir.status, 409);
    EXPECT_TRUE(offAir.body.contains("not on air")) << offAir.body.toStdString();
    const qsizetype stopped = entries().size();
    EXPECT_EQ(ask("POST", "/api/v1/start").status, 200);
    ASSERT_TRUE(serveUntil([&] { return entries().size() > stopped; }, 30000));

    // Every entry start came as an event within half a second of its line.
    serveUntil([&] { return false; }, 500);
    const QList<std::pair<QJsonObject, QDateTime>> heard = events.heard();
    QStringList starts;
    for (const auto& [message, arrived] : heard) {
        if (message["event"] != "entry-start") continue;
        starts << message["file"].toString();
        // The line's time has whole seconds; the event was sent within that second and came soon after.
        const QDateTime sent = fromRfc3339(message["at"].toString());
        const qint64 afterLine = fromRfc3339(message["start"].toString()).msecsTo(sent);
        EXPECT_TRUE(afterLine >= 0 && afterLine < 1000) << afterLine;
        EXPECT_LT(sent.msecsTo(arrived), 500);
    }
    QStringList logged;
    for (const auto& [name, at] : entries())
        logged << name;
    EXPECT_EQ(starts, logged);
    QStringList told;
    for (const auto& [message, arrived] : heard)
        told << message["event"].toString();
    for (const char* event : { "pause", "resume", "breaking-news-start", "breaking-news-end", "entry-end", "session-stop" })
        EXPECT_TRUE(told.contains(event)) << event << " in " << told.join(' ').toStdString();
    EXPECT_LT(told.indexOf("pause"), told.indexOf("resume"));
    ASSERT_TRUE(stopWith(SIGTERM));
}

// Over a run of entry changes every entry start comes as an event, in the
// play log's order, none missed.
TEST_F(ControlApiOnAir, EventsFollowEveryEntryChange)
{
    constexpr int Changes = 12;
    prepareSession(Changes, QByteArray("ControlApi=1\r\nControlPort=0\r\nControlToken=") + Token + "\r\n");
    start(false);
    ASSERT_TRUE(serveUntil([&] { return (port = controlApiPort()) != 0; }, 30000)) << diagnosticLines().join('\n').toStdString();
    EventsHeard events(port);
    ASSERT_TRUE(serveUntil([&] { return events.connected(); }, 10000));
    ASSERT_TRUE(serveUntil([&] { return entries().size() >= Changes; }, 90000)) << playLogLines().join('\n').toStdString();
    serveUntil([&] { return false; }, 500);
    QStringList starts, logged;
    qint64 seq = 0;
    for (const auto& [message, arrived] : events.heard()) {
        EXPECT_GT(message["seq"].toInteger(), seq) << "every event numbered, in order";
        seq = message["seq"].toInteger();
        if (message["event"] == "entry-start") {
            starts << message["file"].toString();
            EXPECT_EQ(message["name"].toString() + ".mp4", message["file"].toString());
            EXPECT_EQ(message["duration"].toDouble(), 1.0) << message["file"].toString().toStdString();
            EXPECT_LT(fromRfc3339(message["at"].toString()).msecsTo(arrived), 500);
        }
    }
    for (const auto& [name, at] : entries())
        logged << name;
    EXPECT_EQ(starts, logged);
    ASSERT_TRUE(stopWith(SIGTERM));
}

// While the UI thread is held (the test's hook, at the third entry), the API
// still answers at once from what it last published, and the health names the stall.
TEST_F(ControlApiOnAir, AnswersWhileTheUiThreadIsHeld)
{
    constexpr int HoldMs = 4000;
    prepareSession(5, QByteArray("ControlApi=1\r\nControlPort=0\r\nAlertStallSeconds=30\r\nControlToken=") + Token + "\r\n", {}, 2);
    qputenv("PELLIOR_TEST_HOLD_UI", "3:" + QByteArray::number(HoldMs));
    start(false);
    qunsetenv("PELLIOR_TEST_HOLD_UI");
    ASSERT_TRUE(serveUntil([&] { return (port = controlApiPort()) != 0; }, 30000)) << diagnosticLines().join('\n').toStdString();
    ASSERT_TRUE(serveUntil([&] { return entries().size() >= 3; }, 60000)) << playLogLines().join('\n').toStdString();
    HttpReply heldStatus;
    const bool stallTold = serveUntil([&] {
        const HttpReply health = ask("GET", "/api/v1/health");
        if (QJsonDocument::fromJson(health.body)["reason"] != "stall") return false;
        heldStatus = ask("GET", "/api/v1/status");
        return true;
    }, 20000);
    ASSERT_TRUE(stallTold) << diagnosticLines().join('\n').toStdString();
    EXPECT_EQ(heldStatus.status, 200);
    EXPECT_LT(heldStatus.tookMs, 500);
    EXPECT_EQ(QJsonDocument::fromJson(heldStatus.body)["onAirEntry"]["file"], "clip3.mp4");
    EXPECT_TRUE(serveUntil([&] { return ask("GET", "/api/v1/health").status == 200; }, HoldMs + 5000));
    ASSERT_TRUE(stopWith(SIGTERM));
}
