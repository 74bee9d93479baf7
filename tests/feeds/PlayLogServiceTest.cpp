#include "feeds/PlayLogService.h"

#include "FeedsFixture.h"
#include "feeds/frmCommunicate.h"
#include "support/ServeUntil.h"

#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

class PlayLogs : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.feeds.LogServiceAddress = "127.0.0.1:0";
        QDir().mkpath(data("playLogs"));
        TempDrives::writeFile(
            data("playLogs/16Jul2024.txt"), "MVL - 10:00:00  Alpha.mpg\r\nADL - 10:01:00  Soap.mpg\r\n");
    }
    frmCommunicate& service() { return *Forms::load<frmCommunicate>(frmCommunicate::WindowName); }

    // A client connected to the running service.
    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, service().service().port());
        EXPECT_TRUE(serveUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }
    static QByteArray replyTo(QTcpSocket& socket, qsizetype bytes)
    {
        QByteArray got;
        serveUntil([&] {
            got += socket.readAll();
            return got.size() >= bytes;
        });
        return got;
    }

    const QByteArray log = "\r\nMVL - 10:00:00  Alpha.mpg\r\nADL - 10:01:00  Soap.mpg";
};

}

TEST_F(PlayLogs, RepliesToEachKindOfRequest)
{
    struct Case {
        const char* request;
        QByteArray reply;
    };
    const QByteArray none = "No Data Found";
    for (const Case& c : { Case { "xxxxx16Jul2024", log }, { "  ab12316JUL2024  ", log },
             { "xxxxx17Jul2024", none }, { "xxxxx", none }, { "abc", none }, { "xxxxx..\\pelr", none },
             { "xxxxx../playLogs/16Jul2024", none }, { "xxxxxC:16Jul2024", none },
             { "xxxxx/etc/hostname", none } })
        EXPECT_EQ(PlayLogService::reply(App.DataFolder, QString::fromLatin1(c.request).trimmed()), c.reply)
            << c.request;
    EXPECT_EQ(PlayLogService::reply(App.DataFolder, QStringLiteral("xxxxx16Jul") + QChar(0) + "2024"), none);
}

TEST_F(PlayLogs, AnswersAClientAndStopsOnStop)
{
    EXPECT_EQ(service().List1->item(0)->text(), "Port Opened...");
    auto client = connectClient();
    client->write("1234516Jul2024\r\n");
    EXPECT_EQ(replyTo(*client, log.size()), log);
    client->write("  STOP  \n");
    EXPECT_TRUE(serveUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    QStringList events;
    for (int i = 0; i < service().List1->count(); ++i)
        events << service().List1->item(i)->text();
    EXPECT_EQ(
        events, QStringList({ "Port Opened...", "connected 0", "1234516Jul2024", "STOP", "Disconnected 0" }));
}

TEST_F(PlayLogs, ARequestSplitOverArrivalsIsAnsweredOnceWhole)
{
    auto client = connectClient();
    client->write("xxxxx16J");
    client->flush();
    serveUntil([] { return false; }, 50);
    client->write("ul2024");
    client->flush();
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(client->bytesAvailable(), 0);
    // No byte for a while (the quiet timer): the request is whole.
    service().service().tmrQuiet_Timer();
    EXPECT_EQ(replyTo(*client, log.size()), log);
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(client->readAll(), QByteArray());

    // Two whole requests in one arrival get two replies; STOP ends the rest.
    client->write("xxxxx16Jul2024\r\nxxxxx17Jul2024\r\nSTOP\r\nxxxxx16Jul2024\r\n");
    const QByteArray both = log + "No Data Found";
    EXPECT_EQ(replyTo(*client, both.size()), both);
    EXPECT_TRUE(serveUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(client->readAll(), QByteArray());
}

TEST_F(PlayLogs, ASecondClientIsNotServedWhileTheFirstIsConnected)
{
    auto first = connectClient();
    auto second = std::make_unique<QTcpSocket>();
    second->connectToHost(QHostAddress::LocalHost, service().service().port());
    EXPECT_TRUE(serveUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; }));
    first->write("xxxxx16Jul2024\n");
    EXPECT_EQ(replyTo(*first, log.size()), log);
}

TEST_F(PlayLogs, APortInUseIsToldAndTheProgramGoesOn)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    Settings.feeds.LogServiceAddress = "127.0.0.1:" + QString::number(holder.serverPort());
    App.EditionDisplayName = "Pellior 3";
    MessageSink::clear();
    frmCommunicate& window = service();
    EXPECT_EQ(MessageSink::shown(),
        QStringList("Cannot Load the Play Log Service of Pellior 3... Port "
            + QString::number(holder.serverPort()) + " is in use"));
    EXPECT_EQ(window.List1->count(), 0);
}

TEST(PlayLogServiceAddress, LoopbackUnlessTheSettingNamesAnother)
{
    using Address = std::pair<QHostAddress, quint16>;
    for (const auto& [setting, expected] : { std::pair { "", Address { QHostAddress::LocalHost, 1616 } },
             { "0.0.0.0", { QHostAddress("0.0.0.0"), 1616 } },
             { "10.1.2.3:2020", { QHostAddress("10.1.2.3"), 2020 } },
             { "[::1]:0", { QHostAddress("::1"), 0 } },
             { "not an address", { QHostAddress::LocalHost, 1616 } },
             { "host.example:99", { QHostAddress::LocalHost, 1616 } } })
        EXPECT_EQ(PlayLogService::listenAddress(setting), expected) << setting;
}
