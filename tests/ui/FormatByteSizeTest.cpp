/*
 * Checks how byte counts become short texts and how the working set is read from a status text and
 * formatted. The unit is chosen before the figure is rounded, and the figure's size decides its
 * decimals.
 */
#include "ui/FormatByteSize.h"

#include "ui/GetWorkingSetText.h"

#include <QByteArray>
#include <cmath>
#include <gtest/gtest.h>

TEST(FormatByteSize, PicksTheLargestUnitAndRoundsByTheFiguresSize)
{
    // Anything below one byte gives an empty text. YB is the last unit, so larger figures just
    // grow.
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        { 0, "" },
        { 0.5, "" },
        { 1, "1 Bytes" },
        { 1023, "1023 Bytes" },
        { 1024, "1 KB" },
        { 1536, "1.5 KB" },
        { 1234 * 1.0, "1.21 KB" }, // two decimals below 10
        { 12.345 * 1024, "12.3 KB" }, // one decimal below 100
        { 99.96 * 1024, "100 KB" },
        { 52428800, "50 MB" },
        { 123456789, "117.74 MB" }, // two decimals from 100 up
        { 1024.0 * 1024 - 1, "1024 KB" }, // rounding never moves to the next unit
        { 1.5 * std::pow(1024.0, 4), "1.5 TB" },
        { std::pow(1024.0, 8), "1 YB" },
        { 2048 * std::pow(1024.0, 8), "2048 YB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(FormatByteSize, SizeFigureKeepsTwoOneThenTwoDecimals)
{
    EXPECT_DOUBLE_EQ(RoundSizeFigure(1.234), 1.23);
    // 9.999 is still below 10, so it is rounded to two decimals and becomes 10.
    EXPECT_DOUBLE_EQ(RoundSizeFigure(9.999), 10);
    EXPECT_DOUBLE_EQ(RoundSizeFigure(12.345), 12.3);
    EXPECT_DOUBLE_EQ(RoundSizeFigure(123.456), 123.46);
}

TEST(WorkingSet, TextOfTheSourcesAnswerOrZeroBytes)
{
    EXPECT_EQ(GetWorkingSetText([] { return 1024.0; }), "1 KB");
    // Zero reads "0 Bytes" here, where FormatByteSize alone gives an empty text; a missing source
    // counts as zero.
    EXPECT_EQ(GetWorkingSetText([] { return 0.0; }), "0 Bytes");
    EXPECT_EQ(GetWorkingSetText(WorkingSetSource()), "0 Bytes");
}

TEST(WorkingSet, ReadsTheResidentSetOfAStatusText)
{
    EXPECT_DOUBLE_EQ(
        WorkingSetFromStatus("Name:\tpellior\nVmPeak:\t  9000 kB\nVmRSS:\t    2048 kB\n"), 2048.0 * 1024);
    // VmPeak is no substitute: a missing or unreadable VmRSS gives 0.
    EXPECT_EQ(WorkingSetFromStatus("Name:\tpellior\nVmPeak:\t  9000 kB\n"), 0);
    EXPECT_EQ(WorkingSetFromStatus("VmRSS:\tgarbage\n"), 0);
    EXPECT_GT(OwnWorkingSet(), 1024 * 1024); // this test program holds more than a megabyte
}
