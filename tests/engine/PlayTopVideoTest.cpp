/*
 * Checks what PlayTopVideo makes of the first entry in the queue file: a media file with its
 * range, an ad, a pseudo entry such as a filler or live slot, a missing file, or no entry at all.
 * A test writes the queue, creates the media it needs, makes the call and compares the player's
 * Open calls, the host's calls, the play log and the queue left behind. PlayPosition carries a
 * resume point into the call, and DeleteTopVideo stands for the end of an entry. Recorded calls
 * and messages pile up, so tests clear them between cases.
 */
#include "QueueFixture.h"
#include "core/ExtraCategories.h"
#include "engine/OnAirNotices.h"

#include <QFile>

// The last four characters are cut as the extension whatever they are, so ab.mp leaves only a, and
// a name shorter than that gives an empty title where barName raises error 5. Two more characters
// go when they read as a number above zero; 00 and " x" do not, so both stay.
TEST(PlayoutQueueTitle, CutsPartNumberOrExtension)
{
    const std::pair<const char*, const char*> cases[] = { { "The Movie 02.mpg", "The Movie " },
        { "The Movie.mpg", "The Movie" }, { "clip 00.avi", "clip 00" }, { "ab.mp", "a" }, { "x", "" },
        { "sixteen x.mpg", "sixteen x" } };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(PlayoutQueue::titleOf(name), QString(title)) << name;
}

TEST_F(QueueFixture, MediaEntryOpensItsRangeLogsAndGoesOnAir)
{
    touch("cat2/Some Long Movie 01.mpg");
    PlaylistEntry e = entry("Some Long Movie 01.mpg", 2, 590, 10, 600);
    e.VDOT = 1;
    writeQueue({ e, entry("next.mpg", 2) });
    // A resume point counts from the entry's From, so 10 + 120 opens the file at 130; the To of
    // 600 stays as it is.
    Settings.run.PlayPosition = 120;
    queue.PlayTopVideo();

    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\cat2\\Some Long Movie 01.mpg\", 130, 600, 0)" });
    EXPECT_TRUE(player.main().playing);
    EXPECT_EQ(host.title, "Some Long Movie ");
    EXPECT_EQ(host.nowPlaying, "SOME LONG MOVIE ");
    EXPECT_EQ(host.onAir, 1);
    EXPECT_TRUE(host.has("startPlayTimers"));
    EXPECT_TRUE(host.has("reportAsRun(Some Long Movie 01.mpg, MOV,  600)"));
    EXPECT_TRUE(host.has("entryOnAir(C:\\cat2\\Some Long Movie 01.mpg, Some Long Movie 01.mpg)"));
    // The first time is when the entry went on air, the second the entry's own time, padded to 30
    // characters.
    EXPECT_EQ(playLog(),
        "MVL - 07/03/2026 10:00:05  -  Some Long Movie 01.mpg - 07/03/2026 10:00:00           \r\n");
    // This is the entry's time of 10:00:00 without its colons, not the 10:00:05 at which it was
    // logged.
    EXPECT_EQ(Settings.run.FirstItemPlayTime, "100000");
    EXPECT_EQ(queue.CurrentCategory, 2);
    EXPECT_EQ(readQueue().size(), 2); // a media entry leaves the queue when it ends
}

// The start is From plus the resume point as long as that lies before To: 10 + 589 gives 599, the
// last second of the range. With a To of 0 the resume point is not used, so the third case opens
// at 7 and not at 12. Fractions are made whole, 2.5 and 10.5 becoming 2 and 10.
TEST_F(QueueFixture, PlayRangeFollowsTheResumeRules)
{
    touch("cat2/a.mpg");
    struct Case {
        qint32 position;
        double from, to;
        const char* open;
    };
    const Case cases[] = { { 120, 10, 600, "130, 600" }, { 589, 10, 600, "599, 600" }, { 5, 7, 0, "7, 0" },
        { 0, 2.5, 10.5, "2, 10" } };
    for (const Case& c : cases) {
        writeQueue({ entry("a.mpg", 2, 60, c.from, c.to) });
        Settings.run.PlayPosition = c.position;
        player.takeCalls();
        queue.PlayTopVideo();
        EXPECT_EQ(opens(), QStringList { QString("Open(\"C:\\cat2\\a.mpg\", %1, 0)").arg(c.open) }) << c.position;
    }
}

TEST_F(QueueFixture, AStartPastTheMediaEndPlaysFromFromAndAPicturePlaysItsDuration)
{
    touch("cat2/a.mpg");
    touch("cat2/still.JPG");
    struct Case {
        const char* file;
        qint32 position;
        double from, to, length;
        QStringList opens;
    };
    // A picture has no length of its own, so without a To the entry's duration of 5 becomes the
    // end. A range that is set is used instead, and resuming at 2 from a From of 1 gives 3.
    const Case cases[] = {
        // Killed a second before the end of an 18-second clip: its last second airs.
        { "a.mpg", 17, 0, 19, 18.0, { "Open(\"C:\\cat2\\a.mpg\", 17, 19, 0)" } },
        // A From past the end is left to the player, which ends it at once.
        { "a.mpg", 0, 50, 60, 18.0, { "Open(\"C:\\cat2\\a.mpg\", 50, 60, 0)" } },
        { "still.JPG", 0, 0, 0, 0, { "Open(\"C:\\cat2\\still.JPG\", 0, 5, 0)" } },
        { "still.JPG", 2, 1, 4, 0, { "Open(\"C:\\cat2\\still.JPG\", 3, 4, 0)" } },
    };
    for (const Case& c : cases) {
        writeQueue({ entry(c.file, 2, 5, c.from, c.to) });
        Settings.run.PlayPosition = c.position;
        // The clip's length differs from To on purpose: To is passed to the player unchanged even
        // where it lies past the end.
        player.setMediaDuration(c.length);
        player.takeCalls();
        queue.PlayTopVideo();
        EXPECT_EQ(opens(), c.opens) << c.file << " " << c.position;
        EXPECT_TRUE(player.main().playing);
    }
}

// A resume point at or past the end of the entry's range (its To, or its
// media's length) is that of an entry that aired to its end: a kill in its
// last second. It leaves the queue as an ended entry does, with no second
// play-log line, and the next entry plays from its start.
TEST_F(QueueFixture, AResumePointAtTheEndOfTheRangeMovesOnToTheNextEntry)
{
    touch("cat2/a.mpg");
    touch("cat2/next.mpg");
    struct Case {
        qint32 position;
        double from, to, length;
        QStringList opens;
    };
    const QString next = "Open(\"C:\\cat2\\next.mpg\", 0, 0, 0)";
    // In the first case 18 is still below the To of 19, so a.mpg is opened, found to be 18 seconds
    // long and left for the next entry. In the others From plus the point reaches To without that,
    // as 10 + 590 = 600 does, and a.mpg is not opened at all.
    const Case cases[] = {
        // point.txt holds the clip's whole length; To is a second past it, as the editor keeps a length.
        { 18, 0, 19, 18.0, { "Open(\"C:\\cat2\\a.mpg\", 18, 19, 0)", next } },
        // point.txt holds the To: the player is not asked.
        { 19, 0, 19, 18.0, { next } },
        { 590, 10, 600, 0, { next } },
        { 700, 10, 600, 0, { next } },
    };
    for (const Case& c : cases) {
        writeQueue({ entry("a.mpg", 2, 19, c.from, c.to), entry("next.mpg", 2) });
        // Puts back the position file that a killed session leaves; moving on to the next entry
        // has to delete it.
        TempDrives::writeFile(local("Pellior3/point.txt"), " " + QByteArray::number(c.position) + "\r\n");
        // The log must start empty in each case, or the count of one line below would not show
        // that a.mpg went unlogged.
        QFile::remove(local("Pellior3/PlayLogs/07Mar2026.txt"));
        Settings.run.PlayPosition = c.position;
        player.setMediaDuration(c.length);
        player.takeCalls();
        queue.PlayTopVideo();
        EXPECT_EQ(opens(), c.opens) << c.position;
        EXPECT_TRUE(player.main().playing);
        const QList<PlaylistEntry> left = readQueue();
        ASSERT_EQ(left.size(), 1) << c.position;
        EXPECT_EQ(left[0].File, "next.mpg");
        // A point left standing would make next.mpg start in its middle.
        EXPECT_EQ(Settings.run.PlayPosition, 0);
        EXPECT_FALSE(exists("Pellior3/point.txt")) << c.position;
        const QByteArray log = playLog();
        EXPECT_EQ(log.count("\r\n"), 1) << log.constData();
        EXPECT_TRUE(log.contains(" -  next.mpg - ")) << log.constData();
    }
}

TEST_F(QueueFixture, CategoryOneFallsBackToFoldersTwoToFour)
{
    // The file is only in the second of the three fallback folders, so the search has to go on
    // past cat2.
    touch("cat3/found.mpg");
    writeQueue({ entry("found.mpg", 1) });
    queue.PlayTopVideo();
    EXPECT_EQ(player.main().source, "C:\\cat3\\found.mpg");

    // Found in none of them: reported with the last folder tried, and the next entry plays.
    player.takeCalls();
    touch("cat2/b.mpg");
    writeQueue({ entry("nowhere.mpg", 1), entry("b.mpg", 2) });
    FileWriteQueue::drain(); // the first entry's log line is written behind the play
    QFile::remove(local("Pellior3/PlayLogs/07Mar2026.txt"));
    queue.PlayTopVideo();
    EXPECT_EQ(MessageSink::shown().last(), "C:\\cat4\\nowhere.mpg used in the playlist not found!");
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\cat2\\b.mpg\", 0, 0, 0)" });
    EXPECT_EQ(readQueue().value(0).File, "b.mpg");
    EXPECT_TRUE(playLog().startsWith("MVL - 07/03/2026 10:00:05  -  b.mpg - "));
    // A single line shows that the entry whose file was not found was not logged as played.
    EXPECT_EQ(playLog().count("\r\n"), 1);
}

// Whatever its category, an entry without a file gives one message, is taken off the queue and
// does not raise. Nothing follows it here, so the queue ends up empty and no file is opened.
TEST_F(QueueFixture, MissingFileOfAnyCategoryIsReportedNotRaised)
{
    for (int cat : { 2, 11, 55, 104 }) {
        writeQueue({ entry("gone.mpg", cat) });
        MessageSink::clear();
        EXPECT_NO_THROW(queue.PlayTopVideo()) << cat;
        EXPECT_EQ(MessageSink::shown().size(), 1) << cat;
        EXPECT_TRUE(MessageSink::shown().value(0).endsWith("gone.mpg used in the playlist not found!"));
        EXPECT_TRUE(readQueue().isEmpty()) << cat;
    }
    EXPECT_TRUE(opens().isEmpty());
}

TEST_F(QueueFixture, SpotAdArmsBackInAndLogsAdLine)
{
    for (const char* ad : { "a1.mpg", "a2.mpg", "a3.mpg" })
        touch(QString("ads/") + ad);
    writeQueue({ entry("a1.mpg", 11, 30), entry("a2.mpg", 11, 30), entry("a3.mpg", 11, 30), entry("m.mpg", 2) });
    Settings.nowNext.BackInSecsMargin = 20;
    host.squeezed = true;
    host.onAir = 1;
    // The first number is the ad time left in the break less 23: 90, 60 and 30 seconds give 67, 37
    // and 7. The second stays one above the margin of 20.
    const QStringList expected[] = { { "armBackIn(67, 21)" }, { "armBackIn(37, 21)" }, { "armBackIn(7, 21)" } };
    for (const QStringList& arming : expected) {
        // Cleared in each round, so the host checks after the loop speak of the last ad alone.
        host.calls.clear();
        queue.PlayTopVideo();
        EXPECT_EQ(host.calls.filter("armBackIn"), arming);
        queue.DeleteTopVideo();
    }
    EXPECT_TRUE(queue.PLAYINGSPOTADSCURRENTLY);
    EXPECT_TRUE(host.has("HideCONTROLS"));
    EXPECT_TRUE(host.has("HideMagicBars"));
    EXPECT_FALSE(host.has("startGapToShowControls"));
    EXPECT_TRUE(host.has("reportAsRun(a3.mpg, ADV,  0)"));
    EXPECT_TRUE(playLog().startsWith("ADL - 07/03/2026 10:00:05  -  a1.mpg - "));
    // The host began with a squeezed picture, and the break puts the video back to the full 720 by
    // 576.
    EXPECT_TRUE(player.calls().contains("SetVideoRect(0, 0, 720, 576)"));
}

// The sum stops at the first entry that is not an ad: 20 + 25 + 30 is 75, and the 5 seconds of d
// behind the film are left out. With the film on top, or with no entries, it is 0.
TEST_F(QueueFixture, BreakLengthSumsTheLeadingAds)
{
    writeQueue({ entry("a", 11, 20), entry("b", 11, 25), entry("c", 11, 30), entry("m", 2, 900), entry("d", 11, 5) });
    for (int expected : { 75, 55, 30, 0 }) {
        EXPECT_EQ(queue.GetBalAdvTime(), expected);
        queue.DeleteTopVideo();
    }
    writeQueue({});
    EXPECT_EQ(queue.GetBalAdvTime(), 0);
}

TEST_F(QueueFixture, PseudoEntriesGoTheirOwnWays)
{
    writeQueue({ entry("COMING UP LIST", 98) });
    queue.PlayTopVideo();
    EXPECT_TRUE(host.has("PlayComingUp(07-03-2026)"));
    EXPECT_TRUE(queue.ComingUpShown);

    // A date at the end of the name is the one used; without it, as above, the list is for the
    // current day.
    writeQueue({ entry("COMING UP LIST 01-02-2026", 98) });
    queue.PlayTopVideo();
    EXPECT_TRUE(host.has("PlayComingUp(01-02-2026)"));

    // The filler runs until the next entry's time. That is 10:05:00 here, still ahead of the
    // clock, so the block is not late.
    writeQueue({ entry("FILLER - Songs", 0, 300), entry("m.mpg", 2, 60, 0, 0, "07/03/2026 10:05:00") });
    queue.PlayTopVideo();
    EXPECT_EQ(queue.FillerFolderNo, 10);
    EXPECT_TRUE(host.has("SetFillerPath(0)"));
    EXPECT_TRUE(host.has("startFillerTimer(10:05:00)"));
    EXPECT_TRUE(host.has("PlayFillers"));
    EXPECT_FALSE(queue.FillerStartedLate);
    EXPECT_EQ(readQueue().size(), 2); // a filler entry stays until its block ends

    // The next entry was due a second before the clock's 10:00:05, so the filler counts as started
    // late.
    writeQueue({ entry("FILLER - Songs", 7, 300), entry("m.mpg", 2, 60, 0, 0, "07/03/2026 10:00:04") });
    queue.PlayTopVideo();
    EXPECT_TRUE(queue.FillerStartedLate);

    touch("Pellior3/banner.jpg");
    host.musicFiles = true;
    writeQueue({ entry("BLANK", 99, 90), entry("m.mpg", 2) });
    queue.PlayTopVideo();
    // The entry's 90 seconds are told to the host in minutes.
    EXPECT_EQ(host.minutesLeft, "1.5");
    EXPECT_EQ(player.main().source, "C:\\Pellior3\\banner.jpg");
    EXPECT_TRUE(queue.PlayMP3);
    EXPECT_TRUE(host.has("startBlankOrLiveTimer"));
    // A blank leaves the queue as soon as it starts, as the live entry below does, unlike a filler
    // or a media file.
    EXPECT_EQ(readQueue().size(), 1);

    writeQueue({ entry("LIVE", 97, 120) });
    Settings.scroll.ShowCrawlers = 1;
    queue.PlayTopVideo();
    EXPECT_TRUE(queue.LiveSlotOnAir);
    EXPECT_TRUE(host.has("LiveStart"));
    EXPECT_TRUE(queue.SCROLLS_ALREADY_INITED);
    EXPECT_TRUE(readQueue().isEmpty());

    // The category decides, not the name: blank in category 2 is an ordinary file, and here a
    // missing one.
    writeQueue({ entry("blank", 2) });
    MessageSink::clear();
    queue.PlayTopVideo();
    EXPECT_EQ(MessageSink::shown(), QStringList { "C:\\cat2\\blank used in the playlist not found!" });
}

// What follows an empty queue, and whether the queue ran out with nothing to
// follow it (told once, over when something airs again).
TEST_F(QueueFixture, EmptyQueueRules)
{
    // Starts from a fresh session, so that a run-out noted earlier does not count here.
    OnAirNotices::tellSessionStarted();
    int ranOut = 0;
    const QMetaObject::Connection told
        = QObject::connect(&OnAirNotices::instance(), &OnAirNotices::queueRanOut, [&ranOut] { ++ranOut; });
    writeQueue({});
    Settings.playout.LoopPlaylist = 1;
    queue.PlayTopVideo();
    EXPECT_TRUE(opens().isEmpty());
    EXPECT_FALSE(host.has("SHOWPLAYLIST"));
    EXPECT_TRUE(OnAirNotices::queueHasRunOut()) << "a loop with no saved copy";

    TempDrives::writeFile(local("Pellior3/PlayList.bak"), {});
    queue.PlayTopVideo();
    EXPECT_FALSE(host.has("SHOWPLAYLIST"));
    EXPECT_TRUE(OnAirNotices::queueHasRunOut()) << "a loop with an empty saved copy";
    // The second empty play does not tell it again, as nothing has aired in between.
    EXPECT_EQ(ranOut, 1);

    touch("cat2/again.mpg");
    PlaylistFile::write("C:\\Pellior3\\PlayList.bak", { entry("again.mpg", 2) });
    queue.PlayTopVideo();
    // The saved copy is written back as the queue and its first entry plays in the same call.
    EXPECT_TRUE(host.has("SHOWPLAYLIST"));
    EXPECT_EQ(player.main().source, "C:\\cat2\\again.mpg");
    EXPECT_EQ(readQueue().size(), 1);
    EXPECT_FALSE(OnAirNotices::queueHasRunOut()) << "the saved copy plays";

    Settings.playout.LoopPlaylist = 0;
    writeQueue({});
    touch("Pellior3/banner.jpg");
    queue.PlayTopVideo();
    EXPECT_EQ(player.main().source, "C:\\Pellior3\\banner.jpg");
    EXPECT_TRUE(queue.ScrollStartDone);
    EXPECT_TRUE(host.has("HideWatchingBar"));
    EXPECT_TRUE(OnAirNotices::queueHasRunOut()) << "the banner is no programme";
    EXPECT_EQ(ranOut, 2);

    // Clears the run-out left by the banner, so that the next checks speak of the live input
    // alone.
    OnAirNotices::tellSessionStarted();
    Settings.playout.LiveAfterPLEnds = 1;
    player.takeCalls();
    queue.PlayTopVideo();
    EXPECT_TRUE(host.has("StartTV"));
    EXPECT_TRUE(opens().isEmpty());
    EXPECT_FALSE(OnAirNotices::queueHasRunOut()) << "live input follows";

    host.calls.clear();
    // LiveAfterPLEnds is still 1, so this also shows that time-based playout comes before it.
    Settings.playout.TimeBasedPlayout = 1;
    queue.PlayTopVideo();
    EXPECT_FALSE(host.has("StartTV"));
    EXPECT_FALSE(OnAirNotices::queueHasRunOut()) << "the schedule owns the queue";
    EXPECT_EQ(ranOut, 2);
    // The notices object outlives this test and the lambda refers to the local counter, so the
    // connection must not stay.
    QObject::disconnect(told);
}

TEST_F(QueueFixture, ExtraCategoryFoldersComeFromTheirRecordFile)
{
    // One record is 1444 bytes filled with spaces, with the folder at offset 182. Replacing
    // exactly 11 bytes by the 11 characters of the path keeps the record's length.
    QByteArray slot(1444, ' ');
    slot.replace(182, 11, "C:\\extraone");
    // The second record is cut off after 800 bytes and still counts, which makes two categories.
    TempDrives::writeFile(local("Pellior3/extracats.ref"), slot + slot.left(800));
    queue.LoadExtraCategoryFolders();
    EXPECT_EQ(ExtraCategories::count(), 2);
    // Category 101 is the first extra one and takes the first record's folder, without the spaces
    // that pad it.
    EXPECT_EQ(queue.mediaPath(101, "x.mpg"), "C:\\extraone\\x.mpg");

    // A data folder that cannot be reached ends in a message, not in an exception.
    App.DataFolder = "Q:\\nowhere";
    queue.LoadExtraCategoryFolders();
    EXPECT_EQ(MessageSink::shown().last(), "Error when Loading More Categories LECA 76");
}

// The queue's next programme of any kind ends the break on air, the spot
// ads' and the ads' over live alike; so does the queue running out, which
// puts the output's idle picture on.
TEST_F(QueueFixture, TheNextProgrammeOfAnyKindEndsTheBreak)
{
    touch("ads/a.mpg");
    touch("cat2/m.mpg");
    // Used both by the blank entry and as the idle picture once the queue is empty.
    touch("Pellior3/banner.jpg");
    const QList<PlaylistEntry> programmes = { entry("m.mpg", 2), entry("BLANK", 99, 90),
        entry("LIVE", 97, 120), entry("FILLER - Songs", 0, 300) };
    for (const PlaylistEntry& next : programmes) {
        writeQueue({ entry("a.mpg", 11, 30), next });
        queue.PlayTopVideo();
        EXPECT_TRUE(queue.breakOnAir());
        // Set by hand so that both kinds of break are on at once; the next programme has to end
        // the two together.
        queue.AdsOverLive = true;
        queue.DeleteTopVideo();
        queue.PlayTopVideo();
        EXPECT_FALSE(queue.breakOnAir()) << next.File.toStdString();
    }
    // The same with nothing behind the ad: the second call finds an empty queue, and that must end
    // the break as well.
    writeQueue({ entry("a.mpg", 11, 30) });
    queue.PlayTopVideo();
    queue.DeleteTopVideo();
    queue.PlayTopVideo();
    EXPECT_FALSE(queue.breakOnAir());
}
