#include "platform/ErrorTrap.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

class ErrorTrapTest : public testing::Test {
protected:
    void SetUp() override { MessageSink::clear(); }
};

TEST_F(ErrorTrapTest, ShowReportsTheRoutineAndNumberAndGoesNoFurther)
{
    struct Case {
        std::function<void()> work;
        QStringList shown;
    };
    const Case cases[] = {
        { [] { raiseError(Err::FileNotFound); }, { "Error when Removing the Top Entry DTV 53" } },
        { [] { throw std::bad_alloc(); }, { "Error when Removing the Top Entry DTV 51" } },
        { [] { throw 7; }, { "Error when Removing the Top Entry DTV 51" } },
        { [] { }, {} },
    };
    for (const Case& c : cases) {
        MessageSink::clear();
        EXPECT_NO_THROW(ErrorTrap::show("Error when Removing the Top Entry DTV", c.work));
        EXPECT_EQ(MessageSink::shown(), c.shown);
    }
}

TEST_F(ErrorTrapTest, IgnoreShowsNothing)
{
    bool after = false;
    ErrorTrap::ignore("FLOAD", [] { raiseError(Err::PathNotFound); });
    after = true;
    EXPECT_TRUE(after);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(ErrorTrapTest, ConnectedHandlersNeverRaiseOutOfTheSignal)
{
    QTimer timer;
    int runs = 0;
    ErrorTrap::connect(&timer, &QTimer::timeout, &timer, "Unknown error TMR", [&] {
        ++runs;
        raiseError(Err::Overflow);
    });
    QObject sender;
    QString seen;
    ErrorTrap::connect(&sender, &QObject::objectNameChanged, &sender, "Unknown error NAME",
        [&](const QString& name) { seen = name; });

    EXPECT_NO_THROW(emit timer.timeout({}));
    sender.setObjectName("frmPlay");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, "frmPlay");
    EXPECT_EQ(MessageSink::shown(), QStringList { "Unknown error TMR 6" });
}
