#include "playlist/StartTimes.h"

#include "platform/RuntimeError.h"
#include "playlist/ElapsedEntries.h"
#include "playlist/TimeText.h"

#include <gtest/gtest.h>

TEST(TimeTextConversions, SecondsToHMSAndBack)
{
    const std::pair<qint32, const char*> cases[] = { { 0, "00:00:00" }, { 3661, "01:01:01" }, { 86399, "23:59:59" },
        { 86400, "00:00:00" }, { 86461, "00:01:01" }, { 90000, "25:00:00" }, { 360000, "100:00:00" },
        { -1, "-01:59:-01" }, { 3725, "01:02:05" } };
    for (auto [s, text] : cases)
        EXPECT_EQ(TimeText::SecondsToHMS(s), text) << s;

    const std::pair<const char*, double> back[] = { { "01:02:03", 3723 }, { "1:02:03", 3723 },
        { "100:00:00", 360000 }, { "12:5x:07", 43507 }, { "120000", 1200 } };
    for (auto [text, s] : back)
        EXPECT_EQ(TimeText::HMSToSeconds(text), s) << text;
    EXPECT_THROW(TimeText::HMSToSeconds("1:02"), RuntimeError);
}

TEST(TimeTextConversions, GeneralFormAndParsing)
{
    const QDate d(2025, 12, 17);
    EXPECT_EQ(TimeText::general(TimeText::at(d, QTime(0, 0))), "17/12/2025");
    EXPECT_EQ(TimeText::general(TimeText::at(d, QTime(9, 5, 1))), "17/12/2025 09:05:01");
    EXPECT_EQ(TimeText::general(TimeText::at(TimeText::dayZero(), QTime(0, 10))), "00:10:00");
    EXPECT_EQ(TimeText::parse("17/12/2025 09:05:01"), TimeText::at(d, QTime(9, 5, 1)));
    EXPECT_EQ(TimeText::parse("17/12/2025"), TimeText::at(d, QTime(0, 0)));
    EXPECT_EQ(TimeText::parse("00:00:00"), TimeText::at(TimeText::dayZero(), QTime(0, 0)));
    EXPECT_THROW(TimeText::parse("COPIED"), RuntimeError);
    EXPECT_THROW(TimeText::parse("32/12/2025"), RuntimeError);
}

namespace {
StartTimes::Input input(QStringList durations, QString box, QString unplayed, bool onAir = false)
{
    StartTimes::Input in;
    for (const QString& d : durations)
        in.rows.append({ "Clip.mpg", d });
    in.startBox = box;
    in.today = QDate(2025, 12, 16);
    in.unplayedText = unplayed;
    in.playlistOnAir = onAir;
    return in;
}
}

TEST(StartTimeRecalculation, OffAirAcrossMidnight)
{
    auto in = input({ "1800", "3600", "600" }, "230000", "1800");
    in.rows[2].file = "FILLER - Songs";
    const auto r = StartTimes::recalculate(in);
    EXPECT_EQ(r.times, (QStringList { "16/12/2025 23:00:00", "16/12/2025 23:30:00", "17/12/2025 00:30:00" }));
    EXPECT_EQ(r.progFrom, "16/12/2025 23:00:00");
    EXPECT_EQ(r.progTo, "17/12/2025 00:40:00");
    EXPECT_EQ(r.listRunningSeconds, 6000);
    EXPECT_EQ(r.firstEntryPlayedSeconds, 0);
    EXPECT_EQ(r.fillerRows, (QList<bool> { false, false, true }));
}

TEST(StartTimeRecalculation, MidnightShowsTheDateAlone)
{
    const auto r = StartTimes::recalculate(input({ "3600", "60" }, "230000", "3600"));
    EXPECT_EQ(r.times[1], "17/12/2025");
    EXPECT_EQ(StartTimes::recalculate(input({ "60" }, "000000", "60")).times[0], "16/12/2025 00:00:00");
}

TEST(StartTimeRecalculation, OnAirAndResumePosition)
{
    auto onAir = StartTimes::recalculate(input({ "1800", "100", "50" }, "101520", "1200", true));
    EXPECT_EQ(onAir.times[0], "16/12/2025 10:15:20");
    EXPECT_EQ(onAir.times[1], "16/12/2025 10:35:20");
    EXPECT_EQ(onAir.firstEntryPlayedSeconds, 600);
    EXPECT_EQ(onAir.listRunningSeconds, 1350);

    auto resumed = StartTimes::recalculate(input({ "1800", "100" }, "100000", "1500"));
    EXPECT_EQ(resumed.times[1], "16/12/2025 10:30:00");
    EXPECT_EQ(resumed.firstEntryPlayedSeconds, 300);
    EXPECT_EQ(resumed.listRunningSeconds, 1600);

    auto single = StartTimes::recalculate(input({ "90" }, "100000", "90"));
    EXPECT_EQ(single.progTo, "16/12/2025 10:01:30");
}

TEST(StartTimeRecalculation, StartBoxChecks)
{
    const std::pair<const char*, bool> cases[] = { { "235959", true }, { "240000", false }, { "126000", false },
        { "12001", false }, { "1200ab", true }, { "120000x", true } };
    for (auto [box, ok] : cases)
        EXPECT_EQ(StartTimes::passesStartCheck(box), ok) << box;
    EXPECT_FALSE(StartTimes::isValidStart("1200ab"));
    EXPECT_TRUE(StartTimes::isValidStart("120000"));
}

TEST(ElapsedEntriesWalk, DropsWhatTheTimeSinceTheStartUsedUp)
{
    struct Case {
        QList<double> durations;
        double seconds;
        int elapsed;
        bool allElapsed;
        qint32 position;
    };
    const Case cases[] = {
        { { 60, 90 }, 100, 1, false, 40 },
        { { 60, 90 }, 30, 0, false, 30 },
        // An entry lasting exactly the remaining time stays, at its end.
        { { 60, 90 }, 60, 0, false, 60 },
        { { 60, 90 }, 150, 1, false, 90 },
        // Past the list's total, however little past, every entry has run.
        { { 60, 90 }, 151, 2, true, 0 },
        { { 60, 90 }, 239, 2, true, 0 },
        { { 60, 90 }, 400, 2, true, 0 },
        { {}, 5, 0, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const ElapsedEntries::Walk walk = ElapsedEntries::walk(c.durations, c.seconds);
        EXPECT_EQ(walk.allElapsed, c.allElapsed);
        EXPECT_EQ(walk.elapsed, c.elapsed);
        EXPECT_EQ(walk.playPosition, c.position);
    }
}
