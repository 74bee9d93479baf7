#include "platform/StopSignals.h"

#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
void (*handlerOf(int signal))(int)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}
}

// Each stop signal sent to the process becomes a call on the UI thread, and
// the process goes on; afterwards the handling it found is back.
TEST(StopSignals, EachStopSignalReachesTheEventLoopAsACall)
{
    std::vector<void (*)(int)> before;
    for (int signal : StopSignals::Signals)
        before.push_back(handlerOf(signal));
    {
        std::vector<int> received;
        bool onUiThread = true;
        StopSignals stopSignals([&](int signal) {
            received.push_back(signal);
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
        for (int signal : StopSignals::Signals) {
            // A library that installs handlers only over default ones finds ours.
            EXPECT_NE(handlerOf(signal), SIG_DFL) << signal;
            ASSERT_EQ(kill(getpid(), signal), 0);
            EXPECT_TRUE(serveUntil([&] { return !received.empty() && received.back() == signal; }, 5000))
                << signal;
        }
        EXPECT_EQ(received.size(), std::size(StopSignals::Signals));
        EXPECT_TRUE(onUiThread);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(handlerOf(StopSignals::Signals[i]), before[i]) << StopSignals::Signals[i];
}
