// What the queue does with what it cannot play: missing, unplayable and
// unsafe entries, and a queue file that is damaged.
#include "QueueFixture.h"
#include "engine/QueueFile.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

TEST_F(QueueFixture, BadEntriesAreReportedAndSkippedWithoutAnAsRunLine)
{
    touch("cat2/empty.mpg");
    touch("cat2/good.mpg");
    touch("cat2/later.mpg");
    // A file an entry must never reach through a path in its name.
    touch("outside/x.mov");
    player.setOpenError(Err::InvalidCall, "C:\\cat2\\empty.mpg");
    writeQueue({ entry("gone.mpg", 2), entry("..\\..\\..\\..\\outside\\x.mov", 2), entry("sub\\x.mpg", 2),
        entry("C:\\outside\\x.mov", 2), entry("empty.mpg", 2), entry("good.mpg", 2), entry("later.mpg", 2) });
    const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    TempDrives::writeFile(local("Pellior3/point.txt"), " 12 \r\n");
    Settings.run.PlayPosition = 12;
    queue.PlayTopVideo();

    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "C:\\cat2\\gone.mpg used in the playlist not found!",
            "C:\\cat2\\..\\..\\..\\..\\outside\\x.mov used in the playlist lies outside its folder!",
            "C:\\cat2\\sub\\x.mpg used in the playlist not found!",
            "C:\\cat2\\C:\\outside\\x.mov used in the playlist lies outside its folder!",
            "C:\\cat2\\empty.mpg used in the playlist cannot be played!" }));
    // The resume position belonged to the first entry: the ones after it start from their beginning.
    EXPECT_EQ(opens(),
        (QStringList { "Open(\"C:\\cat2\\empty.mpg\", 0, 0, 0)", "Open(\"C:\\cat2\\good.mpg\", 0, 0, 0)" }));
    EXPECT_TRUE(player.main().playing);
    EXPECT_EQ(readQueue(), (QList<PlaylistEntry> { entry("good.mpg", 2), entry("later.mpg", 2) }));
    // What they removed is kept beside the queue.
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayListBeforeSkips.Ref")), before);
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

namespace {
const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// Plays the queue to its end, media end after media end; the files opened in order.
QStringList playToTheEnd(PlayoutQueue& queue, CadmerDouble& player)
{
    QStringList played;
    queue.PlayTopVideo();
    for (int guard = 0; guard < 20 && QueueFile::count(Queue) > 0; ++guard) {
        if (player.main().playing) played << player.main().source;
        player.Stop();
        queue.Cadmer1_MediaEnded();
    }
    if (player.main().playing) played << player.main().source;
    return played;
}
}

TEST_F(QueueFixture, DamagedRecordsAreReportedAndSkippedAndTheGoodOnesPlay)
{
    QRandomGenerator random(13);
    const auto noise = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        return bytes;
    };
    const auto damaged = [](QByteArray slot, int at, char byte) {
        slot[at] = byte;
        return slot;
    };
    const QByteArray a = entry("a.mpg", 2).encode(), b = entry("b.mpg", 2).encode();
    PlaylistEntry nan = entry("b.mpg", 2);
    nan.From = std::numeric_limits<double>::quiet_NaN();
    const QString one = "Record %1 of C:\\Pellior3\\PlayList.Ref is damaged and was skipped!";
    const QString run = "Records %1 to %2 of C:\\Pellior3\\PlayList.Ref are damaged and were skipped!";
    // Records are numbered as the queue stands when they reach its top.
    struct Case {
        QByteArray bytes;
        QStringList played;
        QStringList shown;
    };
    const Case cases[] = {
        { a + damaged(b, 40, '\x01') + b, { "a", "b" }, { one.arg(1) } }, // a control character in File
        { a + damaged(b, 3, '\0') + b, { "a", "b" }, { one.arg(1) } }, // a NUL in Time
        { a + nan.encode() + b, { "a", "b" }, { one.arg(1) } },
        { a + b + a.left(356), { "a", "b" }, {} }, // half a slot more is no record
        { a.left(367), { "a" }, {} }, // a record without its padding
        { a + b + a.left(400), { "a", "b", "a" }, {} }, // a last record with every field
        { a + b + a.left(360), { "a", "b" }, { one.arg(1) } }, // a last record cut inside its fields
        { noise(5000), {}, { run.arg(1).arg(7) } },
        { QByteArray(5 * 1024 * 1024, '\0'), {}, { run.arg(1).arg(7364) } },
        { damaged(a, 0, '\x7f') + damaged(b, 100, '\n') + a, { "a" }, { run.arg(1).arg(2) } },
    };
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        TempDrives::writeFile(local("Pellior3/PlayList.Ref"), c.bytes);
        QFile::remove(local("Pellior3/PlayListBeforeSkips.Ref"));
        MessageSink::clear();
        player.Stop();
        // Each case is a session of its own (a run of skips lasts until something airs).
        PlayoutQueue session(player, host);
        QStringList played;
        ASSERT_NO_THROW(played = playToTheEnd(session, player));
        for (QString& source : played)
            source = source.mid(8, 1); // C:\cat2\a.mpg
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(MessageSink::shown(), c.shown);
        // What the skips removed is kept beside the queue: the queue as it was when they began.
        FileWriteQueue::drain();
        const QByteArray kept = TempDrives::readFile(local("Pellior3/PlayListBeforeSkips.Ref"));
        EXPECT_EQ(kept, c.shown.isEmpty() ? QByteArray() : c.bytes.right(kept.size()));
        EXPECT_EQ(c.shown.isEmpty(), kept.isEmpty());
    }
}

TEST_F(QueueFixture, AnUnreachableMediaFolderHoldsTheQueueAsItIsUntilItIsBack)
{
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    writeQueue({ entry("a.mpg", 2), entry("b.mpg", 2) });
    const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    struct Case {
        const char* name;
        std::function<void()> lose, bringBack;
        QString shown;
    };
    const Case cases[] = {
        { "renamed away", [&] { QDir().rename(local("cat2"), local("cat2.away")); },
            [&] { QDir().rename(local("cat2.away"), local("cat2")); },
            "C:\\cat2 cannot be reached! The playlist waits until it is back..." },
        { "drive unmapped", [&] { Settings.run.CategoryFolders[2] = "Q:\\cat2"; },
            [&] { Settings.run.CategoryFolders[2] = "C:\\cat2"; },
            "Q:\\cat2 cannot be reached! The playlist waits until it is back..." },
        { "no folder for the category", [&] { Settings.run.CategoryFolders[2].clear(); },
            [&] { Settings.run.CategoryFolders[2] = "C:\\cat2"; },
            "The folder of category 2 cannot be reached! The playlist waits until it is back..." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSink::clear();
        host.calls.clear();
        player.takeCalls();
        c.lose();
        queue.PlayTopVideo();
        EXPECT_EQ(MessageSink::shown(), QStringList { c.shown });
        EXPECT_TRUE(host.has("HideWatchingBar")); // the idle output
        EXPECT_TRUE(queue.tmrMediaBack->isActive());
        // It waits without a word more, whoever asks.
        queue.tmrMediaBack_Timer();
        queue.PlayTopVideo();
        EXPECT_EQ(MessageSink::shown().size(), 1);
        EXPECT_TRUE(opens().isEmpty());
        FileWriteQueue::drain();
        EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before);

        c.bringBack();
        queue.tmrMediaBack_Timer();
        EXPECT_FALSE(queue.tmrMediaBack->isActive());
        EXPECT_EQ(player.main().source, "C:\\cat2\\a.mpg");
        EXPECT_TRUE(player.main().playing);
        EXPECT_EQ(readQueue().size(), 2);
    }
    EXPECT_FALSE(exists("Pellior3/PlayListBeforeSkips.Ref")) << "nothing was skipped";

    // A missing file before it leaves the queue alone; the queue then waits on the next entry.
    touch("cat3/c.mpg");
    writeQueue({ entry("gone.mpg", 2), entry("c.mpg", 3), entry("b.mpg", 2) });
    const QByteArray three = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    QDir().rename(local("cat3"), local("cat3.away"));
    MessageSink::clear();
    queue.PlayTopVideo();
    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "C:\\cat2\\gone.mpg used in the playlist not found!",
            "C:\\cat3 cannot be reached! The playlist waits until it is back..." }));
    EXPECT_EQ(readQueue(), (QList<PlaylistEntry> { entry("c.mpg", 3), entry("b.mpg", 2) }));
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayListBeforeSkips.Ref")), three);
}
