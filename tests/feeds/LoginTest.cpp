/*
 * Exercises the windows that log in to web services, and the support page, against a fake service
 * on loopback. Some tests call the request functions directly and check which hops may carry a
 * password and when a request must end. The others show a window, fill its boxes and send; the
 * event loop then runs until the reply is in, and the outcome is read from the requests the
 * service kept, the messages shown and the calls on the recording player. The settings must name
 * the service before a login is sent.
 */
#include "FakeHttpService.h"
#include "FeedsFixture.h"
#include "feeds/ServiceRequest.h"
#include "feeds/StreamTestLogin.h"
#include "feeds/frmSupportTicket.h"
#include "feeds/frmTessalyLogin.h"
#include "feeds/frmVantreoLogin.h"
#include "platform/ProfileFile.h"
#include "platform/SecretCode.h"
#include "support/Gzipped.h"
#include "support/ServeUntil.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPushButton>
#include <QUrlQuery>
#include <optional>
#include <sys/resource.h>

namespace {

QUrlQuery form(const QByteArray& body) { return QUrlQuery(QString::fromLatin1(body)); }

class Logins : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.feeds.PollServiceEndpoint = service.base();
        Settings.feeds.StreamServiceEndpoint = service.base();
    }
    frmVantreoLogin& poll()
    {
        return *qobject_cast<frmVantreoLogin*>(Forms::show(frmVantreoLogin::WindowName));
    }
    frmTessalyLogin& stream()
    {
        return *qobject_cast<frmTessalyLogin*>(Forms::show(frmTessalyLogin::WindowName));
    }
    bool closed(const char* name)
    {
        // A closed window is deleted by a posted event, which must run before the lookup can tell
        // that it is gone.
        flushDeletes();
        return Forms::find(name) == nullptr;
    }
    // The reply reaches the window.
    void answered(int requests)
    {
        ASSERT_TRUE(serveUntil([&] { return service.requests.size() == requests; }));
        // The count is reached when the service has read the request, before the client has its
        // reply. This condition never holds, so the event loop runs for the full 100 ms and the
        // window can handle the reply.
        serveUntil([] { return false; }, 100);
    }
    // A login window and how the operator sends its login: the poll service's
    // with its address, the stream service's with a user and password.
    struct Login {
        const char* name;
        std::function<void()> send;
    };
    Login pollLogin()
    {
        return { frmVantreoLogin::WindowName, [this] {
                    frmVantreoLogin& w = poll();
                    w.lblIP->setText("127.0.0.1");
                    w.Command1_Click();
                } };
    }
    Login streamLogin()
    {
        return { frmTessalyLogin::WindowName, [this] {
                    frmTessalyLogin& w = stream();
                    w.Text1->setText("user");
                    w.Text2->setText("pass");
                    w.Command1_Click();
                } };
    }

    FakeHttpService service;
};

// Posts a password to `url`: whether the service answered.
bool postSecret(const QString& url)
{
    QObject context;
    std::optional<bool> answered;
    ServiceRequest::postForm(
        QUrl(url), { { "passwd", "secret" } }, &context, [&](bool ok, const QString&) { answered = ok; });
    EXPECT_TRUE(serveUntil([&] { return answered.has_value(); }, 10000));
    // Silence counts as answered, so a test that expects a refusal cannot pass merely because
    // nothing came back in time.
    return answered.value_or(true);
}

// The peak of this process's resident memory, in megabytes.
qint64 peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is a peak and never falls, so only the difference
    // between two readings says anything about what ran between them.
    return usage.ru_maxrss / 1024;
}

// Records the pages handed to the desktop's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by name through the meta-object system, so it has to stay a slot of a Q_OBJECT class
    // with this signature.
    void open(const QUrl& url) { opened << url; }
};

}

TEST(ServiceRequests, SecretsGoOnlyOverHttpsOrToThisMachine)
{
    // Both scheme and host count: plain HTTP passes for the loopback hosts alone, and ftp is
    // refused even for 127.0.0.1.
    for (const auto& [url, allowed] : { std::pair { "https://polls.example/clogin.asp", true },
             { "http://127.0.0.1:8080/x", true }, { "http://localhost/x", true }, { "http://[::1]/x", true },
             { "http://polls.example/clogin.asp", false }, { "ftp://127.0.0.1/x", false }, { "", false } })
        EXPECT_EQ(ServiceRequest::carriesSecrets(QUrl(url)), allowed) << url;
    // Separators inside a value are escaped: a raw & would start a new field, and a raw + would be
    // read as a space.
    EXPECT_EQ(ServiceRequest::formBody({ { "userid", "a b&c" }, { "passwd", "p=1+2" } }),
        "userid=a%20b%26c&passwd=p%3D1%2B2");
}

TEST(ServiceRequests, EveryHopOfALoginIsHttpsOrThisMachine)
{
    // Names that are not this machine's go through a proxy of the test, which keeps what it is sent.
    FakeHttpService proxy;
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    struct ProxyReset {
        // Runs on an early return from a failed ASSERT too, and before proxy is destroyed, as
        // locals go in reverse order, so later requests are not sent to a closed port.
        ~ProxyReset() { QNetworkProxy::setApplicationProxy(QNetworkProxy()); }
    } reset;
    FakeHttpService next;
    FakeHttpService login;
    const auto post = [&] { return postSecret(login.base() + "/clogin.asp"); };
    // A redirect that stays on this machine is followed.
    login.redirectTo(next.base() + "/clogin.asp");
    EXPECT_TRUE(post());
    ASSERT_EQ(next.requests.size(), 1);
    // A 307 redirect keeps the method and the body, so the form arrives whole at the second
    // service.
    EXPECT_EQ(next.requests[0].body, "passwd=secret");
    // One to a plain HTTP host elsewhere is not.
    login.redirectTo("http://collector.example/steal");
    EXPECT_FALSE(post());
    EXPECT_TRUE(proxy.requests.isEmpty());
}

TEST(ServiceRequests, ALoginOverHttpsIsNeverRedirectedToHttp)
{
    // Must come before the first request; otherwise the handshake with the loopback certificate
    // fails and the test would see refusals of another kind.
    FakeHttpService::trustCertificate();
    FakeHttpService login(FakeHttpService::Scheme::Https);
    FakeHttpService secure(FakeHttpService::Scheme::Https);
    FakeHttpService plain;
    login.redirectTo(secure.base() + "/clogin.asp");
    EXPECT_TRUE(postSecret(login.base() + "/clogin.asp"));
    ASSERT_EQ(secure.requests.size(), 1);
    EXPECT_EQ(secure.requests[0].body, "passwd=secret");
    // Plain HTTP, even to this machine, is not followed from HTTPS.
    login.redirectTo(plain.base() + "/clogin.asp");
    EXPECT_FALSE(postSecret(login.base() + "/clogin.asp"));
    EXPECT_EQ(login.requests.size(), 2);
    EXPECT_TRUE(plain.requests.isEmpty());
    // The default configuration belongs to the whole process, so it is replaced here and the added
    // certificate does not stay for later tests.
    QSslConfiguration::setDefaultConfiguration(QSslConfiguration());
}

TEST(ServiceRequests, ARequestEndsAtItsTimeOutHoweverTheReplyTrickles)
{
    FakeHttpService service;
    // At one byte per 50 ms the reply would take some 5000 seconds while the connection stays
    // busy, so a limit on idle time alone would not end it; the 400 ms must bound the whole
    // request.
    service.trickle = true;
    QObject context;
    for (const bool login : { false, true }) {
        std::optional<bool> answered;
        const auto done = [&](bool ok, const QString&) { answered = ok; };
        if (login)
            ServiceRequest::postForm(
                QUrl(service.base() + "/clogin.asp"), { { "userid", "u" } }, &context, done, 400);
        else
            ServiceRequest::get(QUrl(service.base() + "/filladlogs.asp"), &context, done, 400);
        // Well before the trickle of 100000 bytes would end.
        ASSERT_TRUE(serveUntil([&] { return answered.has_value(); }, 4000)) << login;
        // The part that arrived begins with OK, yet an unfinished reply counts as a failure.
        EXPECT_FALSE(*answered);
    }
}

TEST_F(Logins, PollLoginPostsItsFieldsAndEnablesResetPolls)
{
    // The settings dialog's Reset Polls, as the dialog has it.
    Forms::registerWindow("frmPref", [] {
        auto* settings = new QWidget;
        auto* reset = new QPushButton("Reset Polls", settings);
        reset->setObjectName("Command14");
        reset->setEnabled(false);
        return settings;
    });
    QWidget* settings = Forms::load("frmPref");
    // The leading OK marks success; the rest is the message shown to the operator.
    service.reply = "OKWelcome back";
    frmVantreoLogin& w = poll();
    EXPECT_TRUE(w.List1->count() >= 1);
    EXPECT_FALSE(w.List1->findItems("127.0.0.1", Qt::MatchExactly).isEmpty());

    // No address picked: nothing is sent.
    w.Command1_Click();
    serveUntil([] { return false; }, 100);
    EXPECT_TRUE(service.requests.isEmpty());

    w.Text1->setText("station7");
    w.Text2->setText("s3cret&pass");
    // Picking an entry copies the address into lblIP, which the login sends as ipa.
    w.List1->setCurrentItem(w.List1->findItems("127.0.0.1", Qt::MatchExactly).first());
    EXPECT_EQ(w.lblIP->text(), "127.0.0.1");
    MessageSink::clear();
    w.Command1_Click();
    EXPECT_TRUE(w.Text1->isReadOnly());
    answered(1);
    const FakeHttpService::Request& sent = service.requests.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/clogin.asp");
    const QUrlQuery fields = form(sent.body);
    EXPECT_EQ(fields.queryItemValue("userid"), "station7");
    // The default decoding of QUrlQuery leaves %26 as it is; full decoding gives back the & that
    // was typed.
    EXPECT_EQ(fields.queryItemValue("passwd", QUrl::FullyDecoded), "s3cret&pass");
    EXPECT_EQ(fields.queryItemValue("ipa"), "127.0.0.1");
    const int nm = fields.queryItemValue("nm").toInt();
    EXPECT_TRUE(nm >= 11111 && nm <= 99999) << nm;
    EXPECT_EQ(MessageSink::shown(), QStringList { "Welcome back" });
    EXPECT_TRUE(settings->findChild<QPushButton*>("Command14")->isEnabled());
    EXPECT_TRUE(closed(frmVantreoLogin::WindowName));
    Forms::registerWindow("frmPref", {});
}

TEST_F(Logins, RefusalsAreToldEachTimeAndUnlockTheBoxes)
{
    service.reply = "NO";
    frmVantreoLogin& w = poll();
    w.lblIP->setText("127.0.0.1");
    MessageSink::clear();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        w.Command1_Click();
        answered(attempt);
        // The messages are not cleared between attempts, so the count must grow by one each time.
        EXPECT_EQ(MessageSink::shown().size(), attempt);
        EXPECT_FALSE(w.Text1->isReadOnly());
        EXPECT_FALSE(w.Text2->isReadOnly());
    }
    EXPECT_EQ(MessageSink::shown().last(), "Invalid User ID or Password or Internet not connected");
    // A service that is not HTTPS is never sent the password.
    Settings.feeds.PollServiceEndpoint = "http://polls.example";
    // The window was opened before the endpoint changed, so the address has to be read when the
    // button is pressed.
    w.Command1_Click();
    EXPECT_TRUE(serveUntil([] { return MessageSink::shown().size() == 3; }));
    EXPECT_EQ(service.requests.size(), 2);
    for (int i = 0; i < 200; ++i) {
        const int n = frmVantreoLogin::Rand(11111, 99999);
        ASSERT_TRUE(n >= 11111 && n <= 99999);
    }
}

TEST_F(Logins, StreamRepliesStartTheirKindOfStream)
{
    struct Case {
        QByteArray reply;
        QString call;
    };
    const QString profile = "C:\\Pellior3\\profile.prx";
    goOnAir();
    const QString caption = window().windowTitle();
    // The word after OK picks the stream: DIRECT starts a server on port 6677, VIRTUAL starts a
    // recording, and otherwise the word is taken as the address to push to.
    for (const Case& c : { Case { "OK DIRECT 10.0.0.5", "StartStreamServer(6677, \"" + profile + "\")" },
             { "OK VIRTUAL whatever", "StartRecording(\"VIR\", \"\", \"\")" },
             { "OK 10.0.0.9", "StartStreamPush(\"10.0.0.9\", \"\", \"\", \"" + profile + "\")" } }) {
        service.reply = c.reply;
        const int before = service.requests.size();
        frmTessalyLogin& w = stream();
        w.Text1->setText("user");
        w.Text2->setText("pass");
        MessageSink::clear();
        w.Command1_Click();
        answered(before + 1);
        const FakeHttpService::Request& sent = service.requests.last();
        EXPECT_EQ(sent.target, "/stream/clogin2.asp");
        EXPECT_EQ(form(sent.body).queryItemValue("passwd"), "pass");
        EXPECT_TRUE(output().calls().contains(c.call)) << c.reply.constData();
        EXPECT_TRUE(closed(frmTessalyLogin::WindowName)) << c.reply.constData();
        // Empties the record, so the next case cannot match a call left by this one.
        output().takeCalls();
    }
    // Checked after the loop: the DIRECT reply, which came first, put its address into the
    // caption, and the two later ones left it there.
    EXPECT_EQ(window().windowTitle(), caption + " Streaming from http://10.0.0.5:6677");
}

TEST_F(Logins, TheLocalTestLoginStartsTheDirectStreamWithoutTheService)
{
    goOnAir();
    writeIni({ "StreamTestUserID=tester", "StreamTestPassword=clear pass" });
    // Reading has a side effect: a clear password found in the file is replaced there by its hash,
    // and the hash is returned.
    const StreamTestLogin::Stored stored = StreamTestLogin::read();
    // The clear password is sealed in the file.
    QString inFile;
    ProfileFile::getString(SettingsFile::editionIni(), "General", "StreamTestPassword", 200, &inFile);
    EXPECT_TRUE(SecretCode::isHash(inFile));
    EXPECT_EQ(inFile, stored.passwordHash);
    EXPECT_TRUE(StreamTestLogin::admits(stored, "tester", "clear pass"));
    EXPECT_FALSE(StreamTestLogin::admits(stored, "tester", "clear pas"));
    EXPECT_FALSE(StreamTestLogin::admits({ "", "" }, "", ""));

    frmTessalyLogin& w = stream();
    w.Text1->setText("tester");
    w.Text2->setText("clear pass");
    w.Command1_Click();
    EXPECT_TRUE(output().calls().contains("StartStreamServer(6677, \"C:\\Pellior3\\profile.prx\")"));
    // A match with the stored login is settled locally, before anything is sent.
    EXPECT_TRUE(service.requests.isEmpty());
    EXPECT_TRUE(closed(frmTessalyLogin::WindowName));
}

// A window closed, or unloaded, while its login waits on the service hears
// nothing of it: no message, no stream, no write into a window that is gone.
TEST_F(Logins, AWindowThatGoesWhileItsLoginWaitsHearsNoReply)
{
    goOnAir();
    service.silent = true;
    const Login logins[] = { streamLogin(), pollLogin() };
    MessageSink::clear();
    for (const bool unload : { false, true })
        for (const auto& [name, login] : logins) {
            SCOPED_TRACE(std::string(name) + (unload ? " unloaded" : " closed"));
            const int before = service.requests.size();
            login();
            // Waits until the request has arrived, so the window really goes while a reply is due.
            ASSERT_TRUE(serveUntil([&] { return service.requests.size() == before + 1; }));
            if (unload)
                Forms::unload(name);
            else
                Forms::find(name)->close();
            EXPECT_TRUE(closed(name));
            serveUntil([] { return false; }, 100);
        }
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join('|').toStdString();
    EXPECT_TRUE(output().calls().filter("Stream").isEmpty());
}

TEST_F(Logins, TheSupportPageOpensInTheBrowserEachTime)
{
    Browser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    App.EditionDisplayName = "Pellior 3 & News";
    Settings.feeds.SupportEndpoint = "https://support.example";
    // The first window is closed and deleted, so the second show has to open the page on its own.
    Forms::show(frmSupportTicket::WindowName)->close();
    flushDeletes();
    Forms::show(frmSupportTicket::WindowName);
    ASSERT_EQ(browser.opened.size(), 2);
    // The & in the name becomes %26; left raw, it would end sw there and start a separate field.
    EXPECT_EQ(browser.opened[1].toString(QUrl::FullyEncoded),
        "https://support.example/ticketsw/?tkt=Y&sw=Pellior%203%20%26%20News");
    QDesktopServices::unsetUrlHandler("https");

    Forms::unloadAll();
    Settings.feeds.SupportEndpoint.clear();
    auto* page = qobject_cast<frmSupportTicket*>(Forms::show(frmSupportTicket::WindowName));
    EXPECT_FALSE(page->cmdOpen->isEnabled());
    EXPECT_EQ(browser.opened.size(), 2);
}

// A login whose reply unpacks to far more than any reply may hold (hundreds of
// megabytes from a few hundred kilobytes, or just past the bound) fails at
// once, as a refused login, without the memory; a compressed reply of the
// usual size is read as any other.
TEST_F(Logins, ACompressedReplyPastTheBoundFailsAtOnce)
{
    goOnAir();
    // Read after playout has started, so that its memory is part of the baseline.
    const qint64 peakBefore = peakMegabytes();
    const Login logins[] = { pollLogin(), streamLogin() };
    for (const qint64 megabytes : { 200, 1024, 2 }) {
        service.replyGzipped(gzippedZeros(megabytes << 20));
        for (const Login& login : logins) {
            SCOPED_TRACE(std::string(login.name) + " " + std::to_string(megabytes) + " MB");
            MessageSink::clear();
            QElapsedTimer clock;
            clock.start();
            login.send();
            // The wait is much longer than the second allowed below, so a slow failure is reported
            // with its time and not just as a timeout.
            ASSERT_TRUE(serveUntil([] { return !MessageSink::shown().isEmpty(); }, 16000));
            EXPECT_LT(clock.elapsed(), 1000);
            EXPECT_EQ(MessageSink::shown(), QStringList { "Invalid User ID or Password or Internet not connected" });
            EXPECT_FALSE(Forms::find(login.name)->findChild<QLineEdit*>("Text2")->isReadOnly());
            // The window stays open after a refusal, so it is closed here and the next round
            // starts with a new one.
            Forms::find(login.name)->close();
            flushDeletes();
        }
    }
    // Far below what one reply would take unpacked (200 MB), with the sanitizer's own keeping.
    EXPECT_LT(peakMegabytes() - peakBefore, 100);

    service.replyGzipped(gzipped("OKWelcome back"));
    MessageSink::clear();
    logins[0].send();
    ASSERT_TRUE(serveUntil([] { return !MessageSink::shown().isEmpty(); }));
    EXPECT_EQ(MessageSink::shown(), QStringList { "Welcome back" });
}

#include "LoginTest.moc"
