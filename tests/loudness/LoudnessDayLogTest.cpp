/*
 * Appends three entries around midnight to the loudness log on a temporary drive, then compares
 * both days' CSV files byte for byte.
 */
#include "common/TempDrives.h"
#include "loudness/LoudnessDayLog.h"
#include "platform/FileWriteQueue.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

TEST(LoudnessDayLog, OneLineAnEntryInItsDaysFileUnderOneHeader)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("Pellior3/PlayLogs");
    // Two seconds before midnight: one second on is still the 24th, three seconds on is 00:00:01
    // on the 25th, hence a second file.
    const QDateTime start(QDate(2026, 12, 24), QTime(23, 59, 58));
    LoudnessDayLog::append("C:\\Pellior3", { start, "Movie \"One\"", -14.04, -8.96, -23.05, -3.04, std::nullopt });
    // A missing figure leaves its field empty, minus infinity reads "silence", and the leading =
    // gains an apostrophe.
    LoudnessDayLog::append("C:\\Pellior3", { start.addSecs(1), "=cmd", std::nullopt, 0, -HUGE_VAL, -HUGE_VAL, std::nullopt });
    LoudnessDayLog::append("C:\\Pellior3", { start.addSecs(3), "Next day", -23, 0, -23.4, -9, 1.34 });
    // Must come before the files are read, as appended lines may still be queued.
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(drives.drive('C') + "/Pellior3/PlayLogs/loudness-2026-12-24.csv"),
        "start,entry,clip_lufs,gain_db,air_lufs,air_true_peak_dbtp,at_target_from_s\r\n"
        "2026-12-24 23:59:58,\"Movie \"\"One\"\"\",-14.0,-9.0,-23.1,-3.0,\r\n"
        "2026-12-24 23:59:59,\"'=cmd\",,0.0,silence,silence,\r\n");
    EXPECT_EQ(TempDrives::readFile(drives.drive('C') + "/Pellior3/PlayLogs/loudness-2026-12-25.csv"),
        "start,entry,clip_lufs,gain_db,air_lufs,air_true_peak_dbtp,at_target_from_s\r\n"
        "2026-12-25 00:00:01,\"Next day\",-23.0,0.0,-23.4,-9.0,1.3\r\n");
}
