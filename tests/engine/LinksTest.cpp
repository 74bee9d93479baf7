#include "engine/Links.h"

#include "engine/OperatorLink.h"
#include "platform/MessageSink.h"
#include "support/LinkFakes.h"

#include <gtest/gtest.h>

// A link that nothing installed and that has no fallback is a fault of the
// program's start-up: the call shows it as the link's error 91 and answers 0.
TEST(Links, CallWithoutAnInstalledLinkShowsErrorNinetyOne)
{
    Links::resetAll();
    MessageSink::clear();
    const auto fake = std::exchange(Links::fallback<OperatorLink>(), {});
    EXPECT_EQ(Links::call(&OperatorLink::OnAirFlag), 0);
    EXPECT_EQ(MessageSink::shown(), QStringList { QStringLiteral("Unknown error OPLINK 91") });
    Links::fallback<OperatorLink>() = fake;
    MessageSink::clear();
    EXPECT_EQ(Links::call(&OperatorLink::OnAirFlag), 0);
    EXPECT_TRUE(dynamic_cast<FakeOperatorLink*>(&Links::get<OperatorLink>()));
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    Links::resetAll();
}
