// The viewer poll: the score request against a local server, the reply
// parsing, a time-out that keeps the counts, and the toggle's layer.
#include "overlays/PollBox.h"

#include "LogosFixture.h"
#include "engine/OperatorLink.h"
#include "engine/OutputRegistration.h"
#include "engine/OverlaysLink.h"
#include "overlays/OperatorOverlayPanel.h"
#include "render/FlashMovie.h"
#include "support/Gzipped.h"
#include "support/LoggedLines.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A poll service on 127.0.0.1: records each request line and answers with
// `body` after `headers`, or not at all while `silent`.
class PollService : public QObject {
public:
    PollService()
    {
        // Port 0 lets the system pick a free port, which host() reads back, so the server has to
        // listen before host() is asked.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    const QByteArray request = socket->readAll();
                    requests << QString::fromLatin1(request.left(request.indexOf("\r\n")));
                    // The request is already noted and the socket stays open, so the client sees
                    // no answer at all and has to run into its own time-out.
                    if (silent) return;
                    // The extra headers go in as they are, so each must end with its own line
                    // break. The length is that of the body as sent, compressed or not.
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n" + headers + "Content-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the bytes still waiting have been written.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString host() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QStringList requests;
    QByteArray body;
    QByteArray headers;
    bool silent = false;
};

// The service runs in the test's own thread, so requests are answered only while serveUntil is
// handling events.
class PollBoxTest : public LogosFixture {
protected:
    PollBoxTest()
    {
        // The space, & and = in the id would break the query if they were sent unencoded.
        Settings.nowNext.VANTREOID = "st 1&x=2";
        Settings.feeds.PollServiceEndpoint = service.host();
        // 5 and 6 appear in no reply used by the tests, so finding them again means the counts
        // were left alone.
        Settings.nowNext.PollY = 5;
        Settings.nowNext.PollN = 6;
        poll = PollBox::of(window.get());
        OperatorOverlayPanel::choices() = {};
    }

    // One tick answered with `body`; true once the reply was handled.
    bool tick(const QByteArray& body)
    {
        service.body = body;
        const qsizetype before = service.requests.size();
        poll->tmrPOLL_Timer();
        // Both conditions are needed: Text1 might already hold the same text from an earlier
        // reply, and a request noted by the service is not yet a reply handled.
        return serveUntil(
            [&] { return service.requests.size() > before && poll->Text1 == QString(body); }, 5000);
    }

    PollService service;
    PollBox* poll = nullptr;
};

TEST_F(PollBoxTest, RequestCarriesTheEncodedIdAndRepliesSetTheCounts)
{
    ASSERT_TRUE(tick("polly=12&polln=7"));
    // Left as it is, the & would end the userid and turn the rest into a parameter x of its own.
    EXPECT_EQ(service.requests.first(), "GET /getpollscore.asp?userid=st%201%26x%3D2 HTTP/1.1");
    EXPECT_EQ(Settings.nowNext.PollY, 12);
    EXPECT_EQ(Settings.nowNext.PollN, 7);
    EXPECT_EQ(window->shockPoll->GetVariable("polly"), "12");
    EXPECT_EQ(window->shockPoll->GetVariable("polln"), "7");
}

TEST_F(PollBoxTest, RepliesParseByTheirRules)
{
    struct Case {
        const char* reply;
        qint16 yes, no;
    };
    // The rows build on each other: a count that is kept is the one left by the row before, so
    // their order matters. 40000 is refused because the counts are 16-bit and end at 32767, while
    // -4 fits and is taken.
    const Case cases[] = {
        { "polly=12&polln=7", 12, 7 },
        { "polln=8&polly=13", 13, 8 }, // the last value runs to the end
        { "POLLY=99&polln=9", 13, 9 }, // keys are case-sensitive
        { "polly=&polln=3", 13, 3 }, // empty keeps the count
        { "polly=40000&polln=1", 13, 1 }, // out of range keeps it
        { "polly=-4&polln=abc", -4, 1 }, // no number keeps it
        { "nothing here", -4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Called directly, as the parsing needs no server.
        poll->Text1_Change(c.reply);
        EXPECT_EQ(Settings.nowNext.PollY, c.yes);
        EXPECT_EQ(Settings.nowNext.PollN, c.no);
        // The movie is given the count after each reply, also when the reply changed nothing.
        EXPECT_EQ(window->shockPoll->GetVariable("polly"), QString::number(c.yes));
    }
    EXPECT_EQ(PollBox::ASPParser("a=1&b=2", "b", "&"), "2");
    EXPECT_EQ(PollBox::ASPParser("a=1&b=2", "c", "&"), "");
}

// Four ways for a request to bring nothing: no answer, an answer that is too long, no id and no
// endpoint.
TEST_F(PollBoxTest, TimeOutOversizedReplyAndMissingIdKeepTheCounts)
{
    service.silent = true;
    poll->requestTimeoutMs = 200;
    poll->tmrPOLL_Timer();
    EXPECT_TRUE(serveUntil([&] { return !service.requests.isEmpty(); }, 5000));
    // Runs for the full 600 ms, three times the time-out, so that the failure has been handled
    // before the counts are read.
    serveUntil([] { return false; }, 600);
    EXPECT_EQ(Settings.nowNext.PollY, 5);
    EXPECT_EQ(Settings.nowNext.PollN, 6);

    service.silent = false;
    // The text itself is well formed and would set both counts to 1. The spaces take it 15 bytes
    // over the limit, so only its size can be what refuses it.
    service.body = "polly=1&polln=1" + QByteArray(PollBox::MaxReplyBytes, ' ');
    poll->tmrPOLL_Timer();
    serveUntil([&] { return service.requests.size() == 2; }, 5000);
    // The service notes a request before the client has read the answer, so some more time is
    // given here.
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(Settings.nowNext.PollY, 5);

    Settings.nowNext.VANTREOID.clear();
    poll->tmrPOLL_Timer();
    Settings.nowNext.VANTREOID = "id";
    Settings.feeds.PollServiceEndpoint.clear();
    poll->tmrPOLL_Timer();
    serveUntil([] { return false; }, 200);
    // Still the two requests from above: without an id or without an endpoint none is sent.
    EXPECT_EQ(service.requests.size(), 2);
}

// A score that unpacks to hundreds of megabytes fails at once and keeps the counts.
TEST_F(PollBoxTest, ACompressedBombFailsAtOnceAndKeepsTheCounts)
{
    service.headers = "Content-Encoding: gzip\r\n";
    // 200 << 20 is 209,715,200 zero bytes once unpacked, but only a small body on the wire.
    service.body = gzippedZeros(qint64(200) << 20);
    const LoggedLines log;
    QElapsedTimer clock;
    clock.start();
    poll->tmrPOLL_Timer();
    // The long limit lets a slow failure still be caught and timed; the check below asks for less
    // than a second.
    ASSERT_TRUE(serveUntil([&] { return !log.with("poll re").isEmpty(); }, 16000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(Settings.nowNext.PollY, 5);
    EXPECT_EQ(Settings.nowNext.PollN, 6);
}

// A bare host name gets https in front. An empty address, one that is not for the web or an empty
// id gives an empty request, which callers can test for.
TEST(PollRequest, OnlyWebAddressesWithAHost)
{
    EXPECT_EQ(PollBox::scoreRequest("poll.example", "a b").toEncoded(),
        "https://poll.example/getpollscore.asp?userid=a%20b");
    EXPECT_TRUE(PollBox::scoreRequest("", "id").isEmpty());
    EXPECT_TRUE(PollBox::scoreRequest("file:///etc", "id").isEmpty());
    EXPECT_TRUE(PollBox::scoreRequest("poll.example", "").isEmpty());
}

// The first press sets the box on layer 33 at its stored position and starts both timers; the
// second only drops the layer's opacity to 0 and stops the polling.
TEST_F(PollBoxTest, ToggleNeedsAnIdAndPutsTheBoxOnItsLayer)
{
    Settings.positions.PollBoxleft = 30;
    Settings.positions.PollBoxTop = 40;
    Settings.nowNext.PollShortCode = "56677";
    Settings.nowNext.PollQn = "Rain today?";
    Links::call(&OverlaysLink::cmdSMSPoll_Click);
    QStringList calls = cadmer->takeCalls().filter("(33,");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], "SetPictureLayer(33, Picture(200x150), 30, 40, -1, 255, 0, 0)");
    EXPECT_EQ(Links::call(&OverlaysLink::ShockPoll_Visible), -1);
    EXPECT_TRUE(window->tmrPOLL->isActive());
    EXPECT_TRUE(poll->tmrPollswf->isActive());
    EXPECT_EQ(window->shockPoll->GetVariable("txtLine1"), "Rain today?");
    // Only the end is compared, since the line has words of its own before the short code.
    EXPECT_TRUE(window->shockPoll->GetVariable("txtLine2").endsWith("56677"));

    Links::call(&OverlaysLink::cmdSMSPoll_Click);
    EXPECT_EQ(cadmer->takeCalls().filter("(33,"), QStringList { "SetLayerAlpha(33, 0)" });
    EXPECT_FALSE(window->tmrPOLL->isActive());
    EXPECT_EQ(Links::call(&OverlaysLink::ShockPoll_Visible), 0);

    // Without an id the toggle does nothing either way.
    Settings.nowNext.VANTREOID.clear();
    Links::call(&OverlaysLink::cmdSMSPoll_Click);
    EXPECT_TRUE(cadmer->takeCalls().filter("(33,").isEmpty());
    EXPECT_EQ(Links::call(&OverlaysLink::ShockPoll_Visible), 0);
}

// The choices outlive the window, and the load brings the poll up through a toggle. If the -1 left
// over counted, that toggle would switch the poll off instead.
TEST_F(PollBoxTest, EachSessionsLoadShowsThePollWhateverTheLastSessionLeft)
{
    registerOutputWindow(); // the operator's answers to the output window
    Settings.nowNext.ShowPolls = 1;
    for (int session = 0; session < 2; ++session) {
        // The old window is closed before the leftover value is set, so nothing done while closing
        // can change it.
        window.reset();
        OperatorOverlayPanel::choices().ShockPoll_Visible = -1; // the box was on when the last session ended
        auto* player = new CadmerDouble;
        cadmer = player;
        window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        window->Form_Load();
        EXPECT_EQ(Links::call(&OperatorLink::ShockPoll_Visible), -1);
        // Exactly one show: none would mean the leftover state won.
        EXPECT_EQ(cadmer->takeCalls().filter("SetPictureLayer(33,").size(), 1);
        // Stops what the load started, so that no poll request or other tick follows the checks.
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
    }
}

}
