#include "playlist/TimeText.h"

#include <QDateTime>
#include <ctime>
#include <gtest/gtest.h>

// The program's clock is the local wall clock to the second, in the zone TZ
// names, also at once after TZ changes.
TEST(TimeTextNow, IsTheLocalWallClockInTheZoneTZNames)
{
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray before = qgetenv("TZ");
    for (const char* zone : { "UTC0", "NPT-5:45", "HST10", "<-0330>3:30" }) {
        qputenv("TZ", zone);
        tzset();
        // A second may turn between the two readings; it does not turn twice in a row.
        bool same = false;
        for (int attempt = 0; attempt < 3 && !same; ++attempt) {
            const QDateTime local = QDateTime::currentDateTime();
            const QDateTime clock = TimeText::now();
            const QTime t = local.time();
            same = clock.date() == local.date() && clock.time() == QTime(t.hour(), t.minute(), t.second());
        }
        EXPECT_TRUE(same) << zone;
    }
    if (wasSet)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}
