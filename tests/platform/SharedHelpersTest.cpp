#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"

#include <gtest/gtest.h>

TEST(SharedHelpers, RequestsReachTheHostAndRepliesTheirRoutes)
{
    DialogHost::Request seen;
    DialogHost::setYesNoHandler([&](const DialogHost::Request& r) { seen = r; });
    SharedHelpers::ShowYesNo("Exit", "Do you want to exit?", "1");
    EXPECT_EQ(seen.caption, "Exit");
    EXPECT_EQ(DialogHost::lastYesNo().code, "1");
    DialogHost::setYesNoHandler({});

    qint32 heard = 0;
    ReplyRoutes::setYesNo("1", [&](qint32& answer) { heard = answer; });
    qint32 yes = 6;
    EXPECT_TRUE(ReplyRoutes::runYesNo("1", yes));
    EXPECT_EQ(heard, 6);
    EXPECT_FALSE(ReplyRoutes::runYesNo("99", yes));

    QString name = " typed ";
    QString got;
    ReplyRoutes::setInput("GN", [&](QString& text) { got = text; });
    EXPECT_TRUE(ReplyRoutes::runInput("GN", name));
    EXPECT_EQ(got, " typed ");
    EXPECT_FALSE(ReplyRoutes::runBrowse("GN", name));

    MessageSink::clear();
    SharedHelpers::ShowMessage("Unknown error RI 13");
    EXPECT_EQ(MessageSink::shown().back(), "Unknown error RI 13");
}
