// What the queue does with what it cannot play: missing, unplayable and
// unsafe entries, and a queue file that is damaged.
#include "QueueFixture.h"
#include "engine/QueueFile.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QRandomGenerator>

TEST_F(QueueFixture, BadEntriesAreReportedAndSkippedWithoutAnAsRunLine)
{
    touch("cat2/empty.mpg");
    touch("cat2/good.mpg");
    touch("cat2/later.mpg");
    // Files an entry must never reach through a path in its name.
    touch("outside/x.mov");
    touch("cat2/sub/x.mpg");
    player.setOpenError(Err::InvalidCall, "C:\\cat2\\empty.mpg");
    writeQueue({ entry("gone.mpg", 2), entry("..\\..\\..\\..\\outside\\x.mov", 2), entry("sub\\x.mpg", 2),
        entry("C:\\outside\\x.mov", 2), entry("empty.mpg", 2), entry("good.mpg", 2), entry("later.mpg", 2) });
    TempDrives::writeFile(local("Pellior3/point.txt"), " 12 \r\n");
    Settings.run.PlayPosition = 12;
    queue.PlayTopVideo();

    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "C:\\cat2\\gone.mpg used in the playlist not found!",
            "C:\\cat2\\..\\..\\..\\..\\outside\\x.mov used in the playlist not found!",
            "C:\\cat2\\sub\\x.mpg used in the playlist not found!",
            "C:\\cat2\\C:\\outside\\x.mov used in the playlist not found!",
            "C:\\cat2\\empty.mpg used in the playlist cannot be played!" }));
    // The resume position belonged to the first entry: the ones after it start from their beginning.
    EXPECT_EQ(opens(),
        (QStringList { "Open(\"C:\\cat2\\empty.mpg\", 0, 0, 0)", "Open(\"C:\\cat2\\good.mpg\", 0, 0, 0)" }));
    EXPECT_TRUE(player.main().playing);
    EXPECT_EQ(readQueue(), (QList<PlaylistEntry> { entry("good.mpg", 2), entry("later.mpg", 2) }));
    EXPECT_FALSE(exists("Pellior3/point.txt"));
    EXPECT_EQ(playLog(), "MVL - 07/03/2026 10:00:05  -  good.mpg - 07/03/2026 10:00:00           \r\n");
    EXPECT_EQ(host.calls.filter("reportAsRun"), QStringList { "reportAsRun(good.mpg, MOV,  0)" });
    EXPECT_EQ(host.calls.filter("startPlayTimers").size(), 1);
}

TEST_F(QueueFixture, AQueueOfOnlyBadEntriesEnds)
{
    // A long run of missing files leaves the queue in one removal, not one rewrite and grid refresh each.
    QList<PlaylistEntry> missing;
    for (int i = 0; i < 2000; ++i)
        missing << entry(QString("gone%1.mpg").arg(i), 2);
    writeQueue(missing);
    Settings.playout.LoopPlaylist = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.bak", missing.mid(0, 3));
    player.setOpenError(Err::InvalidCall);
    queue.PlayTopVideo();

    // The saved copy is put in place once; as nothing of it aired, not again.
    EXPECT_EQ(MessageSink::shown().size(), 2003);
    EXPECT_EQ(host.calls.filter("SHOWPLAYLIST").size(), 3);
    EXPECT_TRUE(readQueue().isEmpty());
    EXPECT_TRUE(opens().isEmpty());
    EXPECT_FALSE(QFile::exists(local("Pellior3/PlayLogs/07Mar2026.txt")));

    // Files that exist but cannot be played go the same way.
    touch("cat2/bad.mpg");
    writeQueue({ entry("bad.mpg", 2), entry("bad.mpg", 2) });
    queue.PlayTopVideo();
    EXPECT_EQ(opens().size(), 2);
    EXPECT_TRUE(readQueue().isEmpty());
}

TEST_F(QueueFixture, DamagedQueueFileIsReportedAndLeftAsItIs)
{
    QRandomGenerator random(13);
    const auto noise = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        return bytes;
    };
    const QByteArray whole = entry("a.mpg", 2).encode() + entry("b.mpg", 2).encode();
    const QByteArray cases[] = { noise(5000), noise(3 * 712), QByteArray(5 * 1024 * 1024, '\0'),
        whole + whole.left(100), whole.left(367) };
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    for (const QByteArray& damaged : cases) {
        TempDrives::writeFile(local("Pellior3/PlayList.Ref"), damaged);
        MessageSink::clear();
        EXPECT_NO_THROW(queue.PlayTopVideo());
        EXPECT_NO_THROW(queue.Cadmer1_MediaEnded());
        EXPECT_NO_THROW(queue.DeleteTopVideo());
        EXPECT_EQ(MessageSink::shown(),
            QStringList { "C:\\Pellior3\\PlayList.Ref is damaged and cannot be played!" })
            << damaged.size();
        FileWriteQueue::drain();
        EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), damaged) << damaged.size();
    }
    EXPECT_TRUE(opens().isEmpty());
    EXPECT_TRUE(host.has("HideWatchingBar")); // the output goes to its idle picture

    // Mended, it plays again.
    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), whole);
    queue.PlayTopVideo();
    EXPECT_EQ(player.main().source, "C:\\cat2\\a.mpg");
}
