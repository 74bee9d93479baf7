// The loudness log as the program keeps it on air: the engine's entry starts
// reach the loudness room through the link the start-up installs.
#include "ProgramRun.h"

#include "support/ServeUntil.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LoudnessLogOnAir : public ProgramRun {};

// Each entry that aired has its line, after the header, in the day's loudness
// log beside the play logs; the as-run log keeps its own lines.
TEST_F(LoudnessLogOnAir, EachAiredEntryHasItsLine)
{
    prepareSession(4);
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 4; }, 60000)) << playLogLines().join('\n').toStdString();
    const QString log = data("PlayLogs/loudness-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv");
    QStringList lines;
    // An entry's line is written as the next one starts.
    serveUntil(
        [&] {
            QFile file(log);
            lines = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                                   : QStringList();
            return lines.size() >= 4;
        },
        10000);
    ASSERT_GE(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "start,entry,clip_lufs,gain_db,air_lufs,air_true_peak_dbtp,at_target_from_s");
    for (int clip = 1; clip <= 3; ++clip)
        EXPECT_EQ(lines.filter(QStringLiteral("clip%1.mp4").arg(clip)).size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(playLogLines().filter("loudness").isEmpty());
    ASSERT_TRUE(stopWith(SIGTERM));
}

}
