#include "platform/Rfc3339.h"

#include <QTimeZone>
#include <gtest/gtest.h>

// Each time is told with the offset of its own moment, whatever zone the
// machine runs in: a zone east of UTC, one west of it, one on a half hour, and
// both sides of a summer-time change.
TEST(Rfc3339, TellsTheOffsetOfTheMoment) {
    struct Case {
        const char* zone;
        qint64 utcSeconds;
        const char* told;
    } const cases[] = {
        { "Europe/Berlin", 1798261379, "2026-12-26T06:02:59+01:00" },
        { "Europe/Berlin", 1782453600, "2026-06-26T08:00:00+02:00" },
        { "America/New_York", 1798261379, "2026-12-26T00:02:59-05:00" },
        { "Asia/Kolkata", 1798261379, "2026-12-26T10:32:59+05:30" },
        { "UTC", 1798261379, "2026-12-26T05:02:59+00:00" },
    };
    for (const Case& c : cases) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(c.utcSeconds, QTimeZone(c.zone));
        EXPECT_EQ(rfc3339(time), QString::fromLatin1(c.told)) << c.zone;
        const QDateTime back = fromRfc3339(rfc3339(time));
        EXPECT_EQ(back.toSecsSinceEpoch(), c.utcSeconds) << c.zone;
    }
}

TEST(Rfc3339, MillisecondsAndTextsWithoutAZone) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1798261379250, QTimeZone("Asia/Kolkata"));
    EXPECT_EQ(rfc3339WithMs(time), QStringLiteral("2026-12-26T10:32:59.250+05:30"));
    EXPECT_EQ(fromRfc3339(rfc3339WithMs(time)).toMSecsSinceEpoch(), 1798261379250);
    EXPECT_EQ(fromRfc3339(QStringLiteral("2026-12-26T05:02:59Z")).toSecsSinceEpoch(), 1798261379);
    EXPECT_FALSE(fromRfc3339(QStringLiteral("2026-12-26T05:02:59")).isValid());
    EXPECT_FALSE(fromRfc3339(QStringLiteral("yesterday")).isValid());
    EXPECT_TRUE(rfc3339(QDateTime()).isEmpty());
}
