/*
 * Checks how the stream server address setting becomes the address the direct stream listens on: a
 * full IPv4 or IPv6 address is taken once surrounding blanks are gone, and anything else tried
 * here gives loopback. registerAtStartUp connects that rule to OutputStreamServer, which then
 * follows the setting as it changes without being registered again.
 */
#include "core/Settings.h"
#include "feeds/ListenAddress.h"
#include "media/OutputStreamServer.h"

#include <gtest/gtest.h>

TEST(StreamServerAddress, ThisMachineUnlessTheSettingNamesAFullAddress)
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const auto& [setting, expected] : { std::pair { "", loopback }, { "  ", loopback },
             { "0.0.0.0", QHostAddress("0.0.0.0") }, { " 10.1.2.3 ", QHostAddress("10.1.2.3") },
             { "::", QHostAddress("::") }, { "fe80::1", QHostAddress("fe80::1") },
             // A port is the login's, not the setting's; short forms and names are not full addresses.
             { "10.1.2.3:80", loopback }, { "[::1]:80", loopback }, { "host.example", loopback },
             { "1.2.3", loopback }, { "0", loopback }, { "010.1.2.3", loopback }, { "1.2.3.256", loopback } })
        EXPECT_EQ(ListenAddress::streamServer(setting), expected) << setting;
}

TEST(StreamServerAddress, TheDirectStreamListensWhereTheSettingSays)
{
    const QString before = Settings.feeds.StreamServerAddress;
    ListenAddress::registerAtStartUp();
    Settings.feeds.StreamServerAddress = "127.0.0.3";
    {
        OutputStreamServer server;
        server.listen(0);
        EXPECT_EQ(server.address(), QHostAddress("127.0.0.3"));
    }
    Settings.feeds.StreamServerAddress = "";
    EXPECT_EQ(OutputStreamServer::listenAddress(), QHostAddress(QHostAddress::LocalHost));
    Settings.feeds.StreamServerAddress = before;
    // The address source would outlast this test, so it is emptied and later tests start without
    // one.
    OutputStreamServer::setAddressSource({});
}
