// The guide file: whatever thread offers the guide, and however often, the
// file is written whole, at most once a second and only when it changed.
#include "control/GuideFile.h"

#include "common/TempDrives.h"
#include "platform/FileWriteQueue.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

TEST(GuideFile, IsWrittenAtMostOnceASecondAndOnlyWhenItChanged)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/playlists");
    const QString local = drives.drive('C') + "/playlists/guide.xml";
    GuideFile guide(QStringLiteral("C:\\playlists\\guide.xml"), nullptr);
    const auto written = [&] {
        FileWriteQueue::drain();
        return TempDrives::readFile(local);
    };

    QElapsedTimer clock;
    clock.start();
    guide.offer("<tv>first</tv>");
    ASSERT_TRUE(serveUntil([&] { return guide.writes() == 1; }, 5000));
    EXPECT_EQ(written(), "<tv>first</tv>");

    // A burst from other threads: one write of the last, a second after the first.
    std::thread other([&] {
        for (int i = 0; i < 200; ++i)
            guide.offer("<tv>" + QByteArray::number(i) + "</tv>");
    });
    other.join();
    ASSERT_TRUE(serveUntil([&] { return guide.writes() == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), GuideFile::MostOftenMs - 50);
    EXPECT_EQ(written(), "<tv>199</tv>");

    // The same guide again writes nothing.
    guide.offer("<tv>199</tv>");
    serveUntil([] { return false; }, GuideFile::MostOftenMs + 200);
    EXPECT_EQ(guide.writes(), 2);
    EXPECT_EQ(QDir(drives.drive('C') + "/playlists").entryList(QDir::Files), QStringList { "guide.xml" })
        << "written whole, no temporary file left";
}
