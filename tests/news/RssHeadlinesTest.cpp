/*
 * Tests the way from a feed address to headline files: building the relay request, reading titles
 * out of the reply, and replacing the line's .rss files. The first tests call RssHeadlines
 * directly; the later ones press Update in the message editor and let it talk to a fake relay on
 * loopback. Old headlines may go only once new titles have arrived, so each failure is followed by
 * a look at the files.
 */
#include "news/RssHeadlines.h"

#include "NewsEditorFixture.h"
#include "core/Forms.h"
#include "news/NewsRegistration.h"
#include "news/RssFetch.h"
#include "news/frmEditRTFNews.h"
#include "news/frmNewsRelevant.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// A relay on loopback that answers every request with one canned reply and
// keeps the request lines it saw.
class FakeRelay : public QObject {
public:
    FakeRelay()
    {
        server.listen(QHostAddress::LocalHost, 0);
        // The reply is read when a request arrives, so a test can change it between two updates on
        // the same relay.
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may come in pieces, so they are gathered until the blank line that
                // ends its header. All connections share the buffer, so requests have to come one
                // after another.
                buffer += socket->readAll();
                if (!buffer.contains("\r\n\r\n")) return;
                requests << QString::fromLatin1(buffer.left(buffer.indexOf("\r\n")));
                buffer.clear();
                if (reply.isEmpty()) return; // a relay that never answers
                socket->write(reply);
                socket->disconnectFromHost();
            });
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    void answer(const QByteArray& contentType, const QByteArray& body, int status = 200)
    {
        // The length is taken from the body, so it stays right for an empty one, as with the
        // status 500 below.
        reply = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
            + body;
    }

    QTcpServer server;
    QByteArray buffer, reply;
    QStringList requests;
};

class RssHeadlinesTest : public NewsEditorFixture {
protected:
    // Members are constructed before this body runs, so the relay already has its port. Plain http
    // is accepted for this loopback address, though the first test sees it refused for a named
    // host.
    RssHeadlinesTest() { Settings.news.RssRelayAddress = relay.address(); }
    // Presses Update and lets the fetch run to its end.
    void update(frmEditRTFNews& e)
    {
        // Messages pile up during a test, so a new one is noticed by the count. The wait ends on
        // such a message, on a changed status or after 10 s.
        const int before = MessageSink::shown().size();
        e.Command13->click();
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && e.lblStatus->text() == "Fetching headlines..."
            && MessageSink::shown().size() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // entryList() sorts by name, which fixes the order of the expected lists.
    QStringList rssFiles() const { return QDir(data("Info1")).entryList({ "*.rss", "*.RSS" }, QDir::Files); }

    FakeRelay relay;
};

TEST_F(RssHeadlinesTest, TheRequestCarriesTheFeedAsOneEncodedValueAndRefusesUnsafeAddresses)
{
    QString error;
    // The feed address has its own '&' and "id=". Left unencoded, it would split into url, id=7 z
    // and the relay's id=2, making three items instead of two.
    const QUrl url
        = RssHeadlines::requestUrl("https://relay.example", "https://x.example/a?b=1&id=7 z", &error);
    EXPECT_EQ(url.path(), "/software-rss/index.asp");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("url", QUrl::FullyDecoded), "https://x.example/a?b=1&id=7 z");
    EXPECT_EQ(query.queryItemValue("id"), "2");
    EXPECT_EQ(query.queryItems().size(), 2);

    const struct {
        const char* relay;
        const char* feed;
        const char* error;
    } refused[] = {
        { "https://relay.example", "ftp://x.example/f",
            "The feed address must begin with http:// or https://" },
        { "https://relay.example", "file:///etc/passwd",
            "The feed address must begin with http:// or https://" },
        { "", "https://x.example/f", "no relay set" },
        { "http://relay.example", "https://x.example/f", "The relay address must be an https address" },
    };
    for (const auto& c : refused) {
        // Cleared for each case, so the text of the one before cannot satisfy the check.
        error.clear();
        EXPECT_TRUE(RssHeadlines::requestUrl(c.relay, c.feed, &error).isEmpty()) << c.feed;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(RssHeadlinesTest, TitlesComeFromElementsOrFromTitleLinesInAnyCharacterSet)
{
    // The name comes back in lower case and without quotes, and utf-8 stands in when none is
    // given.
    EXPECT_EQ(RssHeadlines::charsetOf("text/xml; charset=ISO-8859-1"), "iso-8859-1");
    EXPECT_EQ(RssHeadlines::charsetOf("text/xml"), "utf-8");
    EXPECT_EQ(RssHeadlines::charsetOf("text/xml; charset=\"UTF-8\""), "utf-8");

    const QByteArray xml = "<?xml version='1.0'?><rss><channel><title>Feed</title>"
                           "<item><title><![CDATA[Caf\xC3\xA9 & co]]></title></item>"
                           "<item><title>\tRain\ttoday</title></item></channel></rss>";
    // The channel's own title counts too, CDATA is unwrapped, and tabs shrink: "\tRain\ttoday"
    // becomes "Rain today".
    EXPECT_EQ(RssHeadlines::titlesOf(xml, "utf-8"), (QStringList { "Feed", "Caf\u00e9 & co", "Rain today" }));

    // Not well-formed, Latin-1 with LF line ends and capital tags.
    const QByteArray latin
        = "<rss>\n<TITLE>Se\xF1or\t news</TITLE>\r\n<title><![CDATA[Two]]></title>\n<broken";
    // The byte F1 is ñ in Latin-1 but not valid UTF-8 here, so the charset must be honoured in
    // this path as well.
    EXPECT_EQ(RssHeadlines::titlesOf(latin, "iso-8859-1"), (QStringList { "Se\u00f1or news", "Two" }));

    QByteArray many = "<rss>";
    for (int i = 0; i < 150; ++i)
        many += "<title>t" + QByteArray::number(i) + "</title>";
    many += "</rss>";
    const QStringList capped = RssHeadlines::titlesOf(many, "utf-8");
    // Of t0 to t149 the first hundred are kept, so the last is t99.
    ASSERT_EQ(capped.size(), 100);
    EXPECT_EQ(capped.last(), "t99");
}

TEST_F(RssHeadlinesTest, UpdateReplacesTheHeadlinesOnlyWhenTitlesArrive)
{
    write("Info1/old.RSS", "\xEF\xBB\xBFold\n");
    write("Info1/old.txt", "-5\r\n");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBFfour"
    // would swallow the 'f'. The same goes for the 'C' of "Caf" below.
    write("Info1/NEWS0004.rss",
        "\xEF\xBB\xBF"
        "four\n");
    write("Info1/A.RTF", "{\\rtf1 a}");
    frmEditRTFNews& e = editLine(1);
    e.txtURL->setText("https://feeds.example/news?x=1&y=2");

    // The first two replies, a server error and a feed without titles, must leave both old files
    // in place.
    relay.answer("text/html", "", 500);
    update(e);
    EXPECT_TRUE(MessageSink::shown().last().startsWith("The feed could not be read: "));
    EXPECT_EQ(rssFiles(), (QStringList { "NEWS0004.rss", "old.RSS" }));

    relay.answer("text/xml", "<rss><channel><description>none</description></channel></rss>");
    update(e);
    EXPECT_EQ(MessageSink::shown().last(), "The feed holds no headlines");
    EXPECT_EQ(rssFiles().size(), 2);

    relay.answer("text/xml; charset=utf-8",
        "<rss><channel><title>Daily</title><item><title>Caf\xC3\xA9</title></item></channel></rss>");
    update(e);
    // Numbering starts again at 0, and NEWS0004.rss and old.RSS are both gone.
    EXPECT_EQ(rssFiles(), (QStringList { "NEWS0000.rss", "NEWS0001.rss" }));
    EXPECT_EQ(read("Info1/NEWS0001.rss"),
        "\xEF\xBB\xBF"
        "Caf\xC3\xA9\n");
    // The .txt that shares its name with a removed headline file goes too, while the operator's
    // own A.RTF stays.
    EXPECT_FALSE(exists("Info1/old.txt"));
    EXPECT_TRUE(exists("Info1/A.RTF"));
    // Two headlines and A.RTF.
    EXPECT_EQ(e.File1->count(), 3);

    ASSERT_EQ(relay.requests.size(), 3);
    // The second word of the request line is the path with its query; a host is put in front so
    // QUrl can parse it.
    const QUrl seen("http://relay" + relay.requests.last().section(' ', 1, 1));
    EXPECT_EQ(seen.path(), "/software-rss/index.asp");
    EXPECT_EQ(
        QUrlQuery(seen).queryItemValue("url", QUrl::FullyDecoded), "https://feeds.example/news?x=1&y=2");
    EXPECT_EQ(QUrlQuery(seen).queryItemValue("id"), "2");
}

TEST_F(RssHeadlinesTest, AnOversizedOrSilentReplyKeepsTheOldHeadlines)
{
    write("Info1/NEWS0000.rss", "\xEF\xBB\xBFkept\n");
    frmEditRTFNews& e = editLine(1);
    e.txtURL->setText("https://feeds.example/news");

    // The title alone would be usable; the blanks push the body past the limit, so it must be
    // dropped whole.
    relay.answer("text/xml", "<rss><title>x</title>" + QByteArray(RssFetch::MaxBytes, ' ') + "</rss>");
    update(e);
    EXPECT_EQ(MessageSink::shown().last(), "The feed could not be read: The feed is larger than 1 MB");

    // A short time-out ends the silent case well within the 10 s that update() waits.
    e.findChild<RssFetch*>()->setTimeout(300);
    // An empty reply makes the relay take the request and stay silent.
    relay.reply.clear();
    update(e);
    EXPECT_EQ(MessageSink::shown().last(), "The feed could not be read: The feed did not answer in time");
    EXPECT_EQ(rssFiles(), QStringList { "NEWS0000.rss" });
    EXPECT_EQ(read("Info1/NEWS0000.rss"), "\xEF\xBB\xBFkept\n");
}

TEST_F(RssHeadlinesTest, WithoutARelayNothingIsFetchedOrDeleted)
{
    Settings.news.RssRelayAddress.clear();
    write("Info1/NEWS0000.rss", "\xEF\xBB\xBFkept\n");
    frmEditRTFNews& e = editLine(1);
    e.txtURL->setText("https://feeds.example/news");
    // The refusal comes within the click itself, so no events need to run as they do in update().
    e.Command13->click();
    EXPECT_EQ(MessageSink::shown().last(), "no relay set");
    EXPECT_TRUE(exists("Info1/NEWS0000.rss"));
    EXPECT_TRUE(relay.requests.isEmpty());
}

}
