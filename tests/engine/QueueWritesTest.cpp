// The queue file across an entry change: the next entry is opened ahead,
// goes on air before the file is rewritten, and a kill at any moment leaves
// files from which the restart never starts the next entry part-way.
#include "QueueFixture.h"
#include "core/StartOfRunValues.h"
#include "engine/PlayLog.h"
#include "engine/QueueFile.h"
#include "platform/RuntimeError.h"
#include "platform/WriteGate.h"

#include <QFile>
#include <thread>

TEST_F(QueueFixture, NextMediaEntryIsCuedOnceTheEntryIsOnAir)
{
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    touch("ads/ad.mpg");
    writeQueue({ entry("a.mpg", 2), entry("b.mpg", 2, 60, 2.5, 10.5) });
    queue.PlayTopVideo();
    EXPECT_EQ(player.calls().filter(QRegularExpression("^(Open|Play|Cue)\\(")),
        (QStringList { "Open(\"C:\\cat2\\a.mpg\", 0, 0, 0)", "Play()", "Cue(\"C:\\cat2\\b.mpg\", 2, 10)" }));

    // Asked again, it cues only what has changed since.
    player.takeCalls();
    queue.cueNext();
    writeQueue({ entry("a.mpg", 2), entry("ad.mpg", 11) });
    queue.cueNext();
    EXPECT_EQ(player.calls(), QStringList { "Cue(\"C:\\ads\\ad.mpg\", 0, 0)" });

    // Pseudo entries and missing files are not cued.
    for (const char* next : { "BLANK", "LIVE", "FILLER - Songs", "COMING UP LIST", "gone.mpg" }) {
        writeQueue({ entry("a.mpg", 2), entry(next, 2) });
        player.takeCalls();
        queue.PlayTopVideo();
        EXPECT_TRUE(player.calls().filter("Cue(").isEmpty()) << next;
    }
    // A missing file that turns up is cued, the queue unchanged.
    touch("cat2/gone.mpg");
    player.takeCalls();
    queue.cueNext();
    EXPECT_EQ(player.calls(), QStringList { "Cue(\"C:\\cat2\\gone.mpg\", 0, 0)" });

    // Told that nothing touched the data folder, a cue that stands is not
    // looked at again; one that waits for its file is.
    writeQueue({ entry("a.mpg", 2), entry("b.mpg", 2) });
    player.takeCalls();
    queue.cueNext(false);
    EXPECT_TRUE(player.calls().isEmpty());
    queue.cueNext(true);
    EXPECT_EQ(player.calls(), QStringList { "Cue(\"C:\\cat2\\b.mpg\", 0, 0)" });
    writeQueue({ entry("a.mpg", 2), entry("late.mpg", 2) });
    queue.cueNext(true);
    touch("cat2/late.mpg");
    player.takeCalls();
    queue.cueNext(false);
    EXPECT_EQ(player.calls(), QStringList { "Cue(\"C:\\cat2\\late.mpg\", 0, 0)" });
}

TEST_F(QueueFixture, NextEntryGoesOnAirBeforeTheQueueFileIsRewritten)
{
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    writeQueue({ entry("a.mpg", 2), entry("b.mpg", 2), entry("c.mpg", 2) });
    queue.PlayTopVideo();
    FileWriteQueue::drain();
    const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    {
        WriteGate gate;
        queue.Cadmer1_MediaEnded();
        EXPECT_EQ(player.main().source, "C:\\cat2\\b.mpg");
        EXPECT_TRUE(player.main().playing);
        EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before);
        // Every reader already sees the queue as it will be.
        EXPECT_EQ(readQueue(), (QList<PlaylistEntry> { entry("b.mpg", 2), entry("c.mpg", 2) }));
        EXPECT_EQ(QueueFile::count(QueueFile::currentPath()), 2);
    }
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before.mid(712));

    // A save by the operator while a pop is on its way lands after it, not under it.
    WriteGate gate;
    queue.DeleteTopVideo();
    std::thread release([&gate] { gate.open(); });
    writeQueue({ entry("new.mpg", 2) });
    release.join();
    FileWriteQueue::drain();
    EXPECT_EQ(readQueue(), QList<PlaylistEntry> { entry("new.mpg", 2) });
}

TEST_F(QueueFixture, AKillAtAnyMomentOfAnEntryChangeNeverStartsTheNextEntryPartWay)
{
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    touch("cat2/c.mpg");
    // Entries with a play range, so that a resume position counts.
    writeQueue({ entry("a.mpg", 2, 60, 0, 60), entry("b.mpg", 2, 60, 0, 60), entry("c.mpg", 2, 60, 0, 60) });
    queue.PlayTopVideo();
    StatusFiles::writePoint(App.DataFolder, 37); // a, 37 s in
    FileWriteQueue::drain();

    // The files as a kill would leave them before each write of the change, and after the last.
    struct Files {
        QByteArray queue, point;
        bool hasPoint;
    };
    QList<Files> moments;
    const auto look = [&] {
        const QString point = local("Pellior3/point.txt");
        moments << Files { TempDrives::readFile(local("Pellior3/PlayList.Ref")), TempDrives::readFile(point),
            QFile::exists(point) };
    };
    FileWriteQueue::setBeforeEachWrite([&](const QString&) { look(); });
    queue.Cadmer1_MediaEnded();
    StatusFiles::writePoint(App.DataFolder, 1); // b's first second on air
    FileWriteQueue::drain();
    FileWriteQueue::setBeforeEachWrite({});
    look();
    ASSERT_GE(moments.size(), 4);

    for (const Files& files : moments) {
        TempDrives::writeFile(local("Pellior3/PlayList.Ref"), files.queue);
        QFile::remove(local("Pellior3/point.txt"));
        if (files.hasPoint) TempDrives::writeFile(local("Pellior3/point.txt"), files.point);
        // The restart: the resume position as the start-up reads it, then the queue.
        StartOfRunValues::readResumePosition([](const RuntimeError&) {});
        CadmerDouble restarted;
        RecordingHost around;
        PlayoutQueue again(restarted, around);
        again.PlayTopVideo();
        const QString open = restarted.calls().filter("Open(").value(0);
        const QStringList allowed
            = { "Open(\"C:\\cat2\\a.mpg\", 37, 60, 0)", "Open(\"C:\\cat2\\a.mpg\", 0, 60, 0)",
                  "Open(\"C:\\cat2\\b.mpg\", 0, 60, 0)", "Open(\"C:\\cat2\\b.mpg\", 1, 60, 0)" };
        EXPECT_TRUE(allowed.contains(open)) << open.toStdString() << " after " << files.queue.size() / 712
                                            << " entries, point " << files.point.toStdString();
        FileWriteQueue::drain();
    }
    // The last moment is the restart after the change: b at its own second.
    EXPECT_EQ(Settings.run.PlayPosition, 1);
}
