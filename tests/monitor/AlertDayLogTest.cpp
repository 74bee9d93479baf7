#include "monitor/AlertDayLog.h"

#include "platform/Rfc3339.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(const char* text) { return fromRfc3339(QString::fromLatin1(text)); }

}

// The day file as the program has written it, old lines without an id beside
// newer ones with an id, a severity and the end's own fields, read as one
// list: each end joined to its start, newest start first, a start alone still
// standing, an end whose start was the day before, and a line of anything
// else passed over.
TEST(AlertDayLog, JoinsStartsAndEndsOfOldAndNewLines)
{
    const QByteArray day
        = "2026-12-26T00:00:05+01:00 stall ends after 65.0 s on Night News (news.mp4)\r\n"
          "2026-12-26T01:02:03+01:00 black starts on The \"Big\" Match (match (1).mp4)\r\n"
          "2026-12-26T01:02:15+01:00 black ends after 12.3 s on The \"Big\" Match (match (1).mp4)\r\n"
          "not a line of alerts\r\n"
          "2026-12-26T02:00:00+01:00 frozen starts id=a1 severity=critical on Weather (w.mp4)\r\n"
          "2026-12-26T02:00:00+01:00 frozen starts id=a1 severity=critical on Weather (w.mp4)\r\n"
          "2026-12-26T02:00:01+01:00 frozen starts id=a2 severity=critical on Clock ()\r\n"
          "2026-12-26T02:00:42+01:00 frozen ends after 42.0 s id=a1 ended=2026-12-26T02:00:42+01:00 "
          "on Weather (w.mp4)\r\n"
          "2026-12-26T03:00:00+01:00 {\"alert\":\"silence\",\"state\":\"start\",\"id\":\"s9\","
          "\"severity\":\"critical\",\"entry\":\"Choir\",\"file\":\"choir.mp4\","
          "\"since\":\"2026-12-26T02:59:45+01:00\"}\r\n";
    const QList<DayAlert> alerts = AlertDayLog::parse(day);
    ASSERT_EQ(alerts.size(), 5);

    EXPECT_EQ(alerts[0].kind, "silence");
    EXPECT_TRUE(alerts[0].standing());
    EXPECT_EQ(alerts[0].start, at("2026-12-26T02:59:45+01:00")) << "the start is when the fault began";
    EXPECT_EQ(alerts[0].entry, "Choir");
    EXPECT_EQ(alerts[0].key(), "s9");

    EXPECT_EQ(alerts[1].id, "a2");
    EXPECT_TRUE(alerts[1].standing()) << "the end of a1 is not the end of a2, of the same kind";
    EXPECT_EQ(alerts[1].entry, "Clock");
    EXPECT_EQ(alerts[1].file, "");

    EXPECT_EQ(alerts[2].id, "a1");
    EXPECT_EQ(alerts[2].severity, "critical");
    EXPECT_EQ(alerts[2].end, at("2026-12-26T02:00:42+01:00"));
    EXPECT_DOUBLE_EQ(alerts[2].seconds, 42);
    EXPECT_EQ(alerts[2].entry, "Weather");

    EXPECT_EQ(alerts[3].kind, "black");
    EXPECT_EQ(alerts[3].entry, "The \"Big\" Match");
    EXPECT_EQ(alerts[3].file, "match (1).mp4");
    EXPECT_DOUBLE_EQ(alerts[3].seconds, 12.3);
    EXPECT_EQ(alerts[3].key(), "black@2026-12-26T01:02:03+01:00") << "no id: its kind and start";

    EXPECT_EQ(alerts[4].kind, "stall");
    EXPECT_EQ(alerts[4].start, at("2026-12-25T23:59:00+01:00")) << "its start was in the day before";
    EXPECT_FALSE(alerts[4].standing());
}

TEST(AlertDayLog, WordsForTheOperator)
{
    const struct {
        double seconds;
        const char* words;
    } lengths[] = { { 0.4, "0 s" }, { 42.2, "42 s" }, { 59.6, "1 min 00 s" }, { 192, "3 min 12 s" },
        { 3900, "1 h 05 min" } };
    for (const auto& length : lengths)
        EXPECT_EQ(AlertDayLog::lengthWords(length.seconds), length.words) << length.seconds;
    EXPECT_EQ(AlertDayLog::kindWords("frozen"), "frozen picture");
    EXPECT_EQ(AlertDayLog::kindWords("something-new"), "something-new");
}
