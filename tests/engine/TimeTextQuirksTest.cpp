/*
 * Pins down how seconds and clock texts convert into each other, odd results included, so that a
 * rewrite cannot change them unnoticed.
 */
#include "playlist/TimeText.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>
#include <limits>

using namespace TimeText;

TEST(TimeTextQuirks, SecondsToHMSKeepsItsQuirks)
{
    // Only the hour from 86400 to 89999 loses its day: 89999 gives 00:59:59, but 90000 gives
    // 25:00:00.
    const std::pair<qint32, const char*> cases[] = { { 0, "00:00:00" }, { 3661, "01:01:01" },
        { 86399, "23:59:59" }, { 86400, "00:00:00" }, { 86461, "00:01:01" }, { 89999, "00:59:59" },
        { 90000, "25:00:00" }, { 360000, "100:00:00" }, { -1, "-01:59:-01" },
        { std::numeric_limits<qint32>::max(), "596523:14:07" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SecondsToHMS(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(TimeTextQuirks, HMSToSecondsReadsFromTheEnd)
{
    // Fields are found by position from the right: "120000" has 20 in the minutes' place, hence
    // 1200. Reading stops at a stray letter, so "12:5x:07" is 43200 + 300 + 7.
    const std::pair<const char*, double> cases[] = { { "01:02:03", 3723 }, { "1:02:03", 3723 },
        { "100:00:00", 360000 }, { "00:00:00", 0 }, { "12:5x:07", 43507 }, { "120000", 1200 },
        { " 1:02:03", 3723 } };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(HMSToSeconds(QString::fromLatin1(text)), seconds) << text;
}

TEST(TimeTextQuirks, HMSToSecondsRefusesShortTexts)
{
    for (const char* text : { "1:02", "", "12:03" }) {
        try {
            HMSToSeconds(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::InvalidCall);
        }
    }
}

TEST(TimeTextQuirks, RoundTripOutsideTheWrappedHour)
{
    for (qint32 s : { 0, 59, 3599, 45296, 86399, 90000, 123456 })
        EXPECT_EQ(HMSToSeconds(SecondsToHMS(s)), s);
    for (qint32 s : { 86400, 88000, 89999 })
        EXPECT_EQ(HMSToSeconds(SecondsToHMS(s)), s - 86400);
}
