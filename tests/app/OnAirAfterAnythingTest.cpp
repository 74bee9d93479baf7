// The channel stays on air through entries that start where their media
// ends (a restart whose resume point lies in an entry's last second, a still
// picture in the queue, reported for its duration) and through a data drive
// that fills up. The whole
// program on the real player, in real time.
#include "ProgramFixture.h"

#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "feeds/FakeHttpService.h"
#include "media/CadmerPlayer.h"
#include "playlist/frmMovieData.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/TempStateHome.h"
#include "support/ServeUntil.h"
#include "support/SmallDrive.h"

#include <QDir>
#include <QImage>

namespace {
class OnAirAfterAnything : public ProgramFixture {
protected:
    // The next entry is on air within `ms`: the queue moved on to `file` and the player plays it.
    bool movesOnTo(const QString& file, int ms = 5000)
    {
        const QString path = "C:\\Media\\Movies\\" + file;
        return serveUntil([&] { return queued() == 1 && player().MediaInfo().startsWith(path); }, ms);
    }
};
}

TEST_F(OnAirAfterAnything, ARestartInAnEntrysLastSecondGoesOnAirWithTheEntryAfterIt)
{
    // To one second past the clip's length, as the editor keeps a length; the
    // program was killed as the last second of "Ending" was written.
    PlaylistEntry ending = place({ "Ending.mp4", 2 });
    ending.To = 3;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { ending, place({ "Next.mp4", 3 }) });
    operatorWindow().SHOWPLAYLIST();
    Settings.run.PlayPosition = 2;
    startPlay();
    EXPECT_TRUE(movesOnTo("Next.mp4"));
    // "Ending" aired to its end before the restart: it is not aired again, from its start or at all.
    FileWriteQueue::drain();
    QStringList lines;
    for (const QString& log : QDir(data("playLogs")).entryList({ "*.txt" }))
        lines += QString::fromLatin1(TempDrives::readFile(data("playLogs/" + log))).split("\r\n");
    EXPECT_EQ(lines.filter("MVL - ").filter("Ending.mp4").size(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("MVL - ").filter("Next.mp4").size(), 1) << lines.join('\n').toStdString();
}

// The ad-play service hears of the picture for the duration it stands on air.
TEST_F(OnAirAfterAnything, APictureEntryPlaysItsDurationAndTheQueueGoesOn)
{
    FakeHttpService service;
    Settings.feeds.AdReportEndpoint = service.base();
    Settings.playout.DoNotLogPlintor = 0;
    ASSERT_TRUE(QImage(320, 240, QImage::Format_RGB32).save(data("../Media/Movies/Still.png")));
    PlaylistEntry still;
    still.Time = "07/03/2026 10:00:00";
    still.File = "Still.png";
    still.Duration = 2;
    still.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { still, place({ "Next.mp4", 3 }) });
    operatorWindow().SHOWPLAYLIST();
    startPlay();
    EXPECT_FALSE(movesOnTo("Next.mp4", 1500)) << "the picture is on air for its duration";
    EXPECT_TRUE(movesOnTo("Next.mp4"));
    const auto reported = [&] {
        for (const FakeHttpService::Request& request : service.requests)
            if (request.target.contains("adfile=Still.png")) return request.target;
        return QByteArray();
    };
    ASSERT_TRUE(serveUntil([&] { return !reported().isEmpty(); }, 10000));
    EXPECT_TRUE(reported().contains("&vdur=2&")) << reported().toStdString();
}

TEST_F(OnAirAfterAnything, AFullDataDriveLeavesTheQueueFileWholeAndTheChannelOnAir)
{
    // The data folder on a small drive of its own; what waits for room is kept
    // in a state folder of the test's own.
    TempStateHome state;
    SmallDrive drive(drives.drive('C') + "/Pellior3");
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    for (const char* folder : { "playLogs", "temp", "skins", "playlists/movies", "playlists/ads", "AdRef" })
        QDir().mkpath(data(folder));
    queue({ { "Alpha.mp4", 2 }, { "Beta.mp4", 2 }, { "Gamma.mp4", 8 } });
    startPlay();
    FileWriteQueue::drain();
    const QByteArray before = TempDrives::readFile(data("PlayList.Ref"));
    ASSERT_TRUE(drive.fill());

    EXPECT_TRUE(movesOnTo("Gamma.mp4", 8000)) << "the queue goes on in memory";
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(data("PlayList.Ref")), before);
    EXPECT_EQ(MessageSink::shown().filter("is full!").size(), 1) << MessageSink::shown().join('|').toStdString();

    // Room again: the queue on disk is the one on air.
    drive.makeRoom();
    EXPECT_TRUE(serveUntil([&] { return TempDrives::readFile(data("PlayList.Ref")) == before.mid(2 * 712); }, 5000))
        << "the queue on disk holds " << TempDrives::readFile(data("PlayList.Ref")).size() << " bytes";
    stop();
}
