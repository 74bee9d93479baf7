#include "ui/CpuUsage.h"

#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Samples of cpu0 as (busy, idle) ticks, one per read.
clsCPUUsage::StatSource samples(std::vector<std::pair<int, int>> list, int* reads)
{
    return [list, reads] {
        const auto [busy, idle] = list[std::min<size_t>(*reads, list.size() - 1)];
        ++*reads;
        return QString("cpu  9 9 9 9 9 0 0 0 0 0\ncpu0 %1 0 0 %2 0 0 0 0 0 0\ncpu1 5 5 5 5 5 0 0 0 0 0\n")
            .arg(busy)
            .arg(idle)
            .toLatin1();
    };
}
}

TEST(CpuUsage, FirstReadIsTheSecondSampleAndHalvesGoToEven)
{
    int reads = 0;
    // Since boot 90 % busy; then 75 of 200 ticks (37.5), then 73 of 200 (36.5).
    clsCPUUsage meter(samples({ { 900, 100 }, { 975, 225 }, { 1048, 352 }, { 1048, 352 } }, &reads));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(meter.Usage(), 38);
    EXPECT_EQ(meter.Usage(), 36);
    // No time passed: the last value stands.
    EXPECT_EQ(meter.Usage(), 36);

    clsCPUUsage empty([] { return QByteArray(); });
    EXPECT_EQ(empty.Usage(), 0);
    clsCPUUsage real;
    const qint32 load = real.Usage();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST(CpuUsage, ProcessPriority)
{
    const pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    EXPECT_EQ(SetProcessPriority(child, 0, PriorityClass::BelowNormal), PriorityClass::BelowNormal);
    EXPECT_EQ(getpriority(PRIO_PROCESS, child), 10);
    EXPECT_EQ(SetProcessPriority(child, 0, PriorityClass::Idle), PriorityClass::Idle);
    // Raising may be refused; the class in force is reported either way.
    const qint32 raised = SetProcessPriority(child, 0, PriorityClass::High);
    EXPECT_TRUE(raised == PriorityClass::High || raised == PriorityClass::Idle);
    // An unknown class changes nothing.
    EXPECT_EQ(SetProcessPriority(child, 0, 12345), raised);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(SetProcessPriority(child, 0, PriorityClass::Normal), 0);

    const int before = getpriority(PRIO_PROCESS, 0);
    const qint32 own = SetProcessPriority(0, 0, PriorityClass::High);
    EXPECT_TRUE(own == PriorityClass::High || getpriority(PRIO_PROCESS, 0) == before);
    setpriority(PRIO_PROCESS, 0, before);
}
