/*
 * Checks how FillerBlocks lists, shuffles and plays the videos of a filler folder, ends a block at
 * its stop time and copes with a player that fails to open a file. The fixture joins FillerBlocks
 * to the player, queue and host of QueueFixture. A test makes files, chooses a folder code and
 * shuffles, and only then calls PlayFillers, which steps through the shuffled list. Results are
 * read back from the player's opens, the host's calls and the play log. Timer ticks and retries
 * are called by hand, so no test waits for real time.
 */
#include "engine/FillerBlocks.h"
#include "support/LoggedLines.h"

#include "QueueFixture.h"
#include "engine/FillerOrderList.h"
#include "platform/RuntimeError.h"

#include <QSet>

namespace {

// The open error that makes PlayFillers count a failure and ask for a retry; Err::FileNotFound,
// used at the end of the retry test, does neither.
constexpr int PlayerDisconnected = -2147417848;

class FillerBlocksTest : public QueueFixture {
protected:
    FillerBlocksTest()
        : fillers(player, queue, host)
    {
        App.MediaFilePattern = "*.mpg;*.mp4";
        // The order, count, index and failure number are static and outlive each fixture, so a
        // test would otherwise start with what the one before it left.
        FillerBlocks::FillerOrder.clear();
        FillerBlocks::FillerCount = 0;
        FillerBlocks::FillerIndex = 0;
        FillerBlocks::FillerFailures = 0;
        // Retries are kept instead of scheduled, so a test can count them and choose when each one
        // runs.
        fillers.later = [this](std::function<void()> work) { retries.push_back(std::move(work)); };
    }
    void fillFolder(const QString& folder, int files)
    {
        for (int n = 1; n <= files; ++n)
            touch(QString("%1/f%2.mpg").arg(folder).arg(n));
    }
    void startBlock(int folderNo)
    {
        // The folder code has to be set first, because the shuffle takes its files from the folder
        // the queue names.
        queue.FillerFolderNo = qint16(folderNo);
        fillers.MakeRandomChart2011();
    }
    // The file names opened, from the `from`th open on.
    QStringList played(int from = 0) const
    {
        QStringList files;
        // For example, Open("C:\cat4\f1.mpg", 0, ... is cut at the first comma and blank, then
        // after the last backslash, which leaves f1.mpg and a quote to chop. A file name that
        // itself holds a comma and a blank would come out short.
        for (const QString& open : opens().mid(from))
            files << open.section(", ", 0, 0).section('\\', -1).chopped(1); // less the closing quote
        return files;
    }

    FillerBlocks fillers;
    std::vector<std::function<void()>> retries;
};

TEST_F(FillerBlocksTest, FolderCodesPointTheListAtTheirFolders)
{
    touch("cat10/ten.mpg");
    touch("cat3/three.MP4");
    touch("cat3/notes.txt");
    touch("cat3/a-three.mpg");
    touch("ads/ad.mpg");
    touch("extra3/x.mpg");
    // Code 100 is the ads folder and 100 + n is element n here, so element 0 is only a
    // placeholder. No files are made for extra1 or extra2, which is why code 102 meets a missing
    // folder.
    queue.ExtraFolders = { "", "C:\\extra1", "C:\\extra2", "C:\\extra3" };
    const struct {
        int code;
        QString folder;
        QStringList files;
    } cases[] = {
        { 0, "C:\\cat10", { "ten.mpg" } },
        { 3, "C:\\cat3", { "a-three.mpg", "three.MP4" } }, // any case, by name
        { 100, "C:\\ads", { "ad.mpg" } }, { 103, "C:\\extra3", { "x.mpg" } },
        { 102, "C:\\extra3", { "x.mpg" } }, // a missing folder keeps the list as it was
        { 50, "C:\\extra3", { "x.mpg" } }, // no such extra folder
        { 1, "C:\\extra3", { "x.mpg" } }, // a category without a folder
    };
    Settings.run.CategoryFolders[1].clear();
    const LoggedLines logged;
    // The order of the cases matters: the last three expect the folder and files that code 103 set
    // just before them.
    for (const auto& c : cases) {
        fillers.SetFillerPath(c.code);
        EXPECT_EQ(fillers.fillerFolder, c.folder) << c.code;
        EXPECT_EQ(fillers.fileFillers, c.files) << c.code;
    }
    // Only the missing folder is an error; no folder set is none.
    EXPECT_EQ(logged.with("ignored").size(), 1) << logged.all().join('\n').toStdString();
}

TEST_F(FillerBlocksTest, EachShuffleIsShownInPlayingOrder)
{
    fillFolder("cat4", 3);
    QList<QStringList> shown;
    FillerOrderList::setViewer([&](const QString& folder, const QStringList& names) {
        EXPECT_EQ(folder, "C:\\cat4");
        shown << names;
    });
    startBlock(4);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], fillers.randomList);
    EXPECT_EQ(
        QSet<QString>(shown[0].begin(), shown[0].end()), (QSet<QString> { "f1.mpg", "f2.mpg", "f3.mpg" }));
    // The list window's own shuffle.
    fillers.MakeRandomNosList();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], fillers.randomList);
    // The viewer is shared and its lambda refers to the local list, so it must be removed before
    // that list goes out of scope.
    FillerOrderList::setViewer({});
}

TEST_F(FillerBlocksTest, ShuffleIsCyclic)
{
    // A cyclic shuffle links all positions in one ring, so no file keeps its place. Three files
    // allow only two such orders: 1, 2, 0 leads from 0 to 1 to 2 and back to 0, and 2, 0, 1 runs
    // the other way.
    QSet<QList<qint32>> seen;
    for (int round = 0; round < 200; ++round) {
        QList<qint32> order(4, -1);
        FillerBlocks::ShuffleFillerOrder(3, order);
        seen.insert(order.mid(0, 3));
        EXPECT_EQ(order[3], -1); // the element past the count is not used
    }
    // Only the two rotations of three files ever come out.
    EXPECT_EQ(seen, (QSet<QList<qint32>> { { 1, 2, 0 }, { 2, 0, 1 } }));

    for (int count : { 2, 5, 50 }) {
        QList<qint32> order(count + 1);
        FillerBlocks::ShuffleFillerOrder(count, order);
        QSet<qint32> values;
        for (int i = 0; i < count; ++i) {
            EXPECT_NE(order[i], i) << count;
            values.insert(order[i]);
        }
        // As many different values as positions means that no file comes twice in a pass.
        EXPECT_EQ(values.size(), count);
    }
    QList<qint32> one(2);
    FillerBlocks::ShuffleFillerOrder(1, one);
    EXPECT_EQ(one[0], 0);
}

TEST_F(FillerBlocksTest, FirstPassSkipsTheFirstPositionThenEveryPassPlaysAll)
{
    fillFolder("cat10", 5);
    startBlock(0);
    EXPECT_EQ(fillers.randomList.size(), 5);
    const QList<qint32> first = FillerBlocks::FillerOrder;
    for (int n = 0; n < 4; ++n)
        fillers.PlayFillers();
    QStringList pass = played();
    EXPECT_EQ(QSet<QString>(pass.begin(), pass.end()).size(), 4);
    // FillerOrder holds indexes into fileFillers by playing position. With the order 2, 4, 1, 0, 3
    // the file left out is f3.mpg, and the first pass plays f5, f2, f1 and f4.
    EXPECT_FALSE(pass.contains(fillers.fileFillers[first[0]]));
    EXPECT_EQ(pass, fillers.randomList.mid(1));

    for (int n = 0; n < 5; ++n)
        fillers.PlayFillers();
    // The first four opens belong to the short first pass, so the second pass is read from the
    // fifth on and compared with the list as it stands after it.
    pass = played(4);
    EXPECT_EQ(QSet<QString>(pass.begin(), pass.end()).size(), 5);
    EXPECT_EQ(pass, fillers.randomList);
}

TEST_F(FillerBlocksTest, EachFillerIsLoggedReportedAndNamed)
{
    touch("cat4/Evening Song 02.mpg");
    Settings.nowNext.ShowFillerNameCont = 1;
    startBlock(4);
    // With a single file there is no second position to begin at, so the skip of the first pass
    // does not apply and the file plays at once.
    fillers.PlayFillers();
    fillers.PlayFillers(); // a folder of one file plays it every time
    EXPECT_EQ(played(), QStringList({ "Evening Song 02.mpg", "Evening Song 02.mpg" }));
    EXPECT_EQ(QString::fromLatin1(playLog()),
        "FIL - 07/03/2026 10:00:05  -  C:\\cat4\\Evening Song 02.mpg - FILLER\r\n"
        "FIL - 07/03/2026 10:00:05  -  C:\\cat4\\Evening Song 02.mpg - FILLER\r\n");
    EXPECT_TRUE(host.has("reportAsRun(Evening Song 02.mpg, FIL, 1)"));
    EXPECT_EQ(host.calls.count("entryOnAir(C:\\cat4\\Evening Song 02.mpg, Evening Song 02.mpg)"), 2);
    EXPECT_TRUE(host.has("SetAspectRatio"));
    EXPECT_TRUE(host.has("hidePictureCover"));
    EXPECT_EQ(host.calls.count("startGapToShowControls"), 1); // only as the block's first filler starts
    EXPECT_EQ(host.calls.count("ShowMovieNameContinuous"), 2);
    EXPECT_EQ(host.nowPlaying, "EVENING SONG "); // the title keeps the blank before its part number
    EXPECT_EQ(host.onAir, 1);
    EXPECT_TRUE(queue.PLAYINGFILLER);
}

TEST_F(FillerBlocksTest, AnEmptyFolderShowsTheMessageAtEachAttempt)
{
    fillFolder("cat10", 3);
    // A block with three files comes first so that a count left over from it would show up in the
    // empty folder's block.
    startBlock(10);
    EXPECT_EQ(FillerBlocks::FillerCount, 3);
    startBlock(5); // an empty folder: the count is 0, not the old one
    fillers.PlayFillers();
    fillers.PlayFillers();
    EXPECT_EQ(MessageSink::shown(),
        QStringList(2, "Default Filler Path not set or no videos in Filler Folder....."));
    EXPECT_TRUE(opens().isEmpty());
}

TEST_F(FillerBlocksTest, BlockEndsAtTheFirstTickAtOrAfterItsStop)
{
    touch("cat2/m.mpg");
    fillFolder("cat10", 2);
    const struct {
        QDateTime start, stop;
        QList<QDateTime> quietTicks;
        QDateTime endingTick;
    } cases[] = {
        { clock, clock.addSecs(300), { clock.addSecs(299) }, clock.addSecs(300) },
        { clock, clock.addSecs(300), { clock.addSecs(10) }, clock.addSecs(302) }, // a late tick
        // across midnight: the time of day after the stop's is not yet the stop
        { QDateTime(QDate(2026, 3, 7), QTime(23, 59, 0), Qt::UTC),
            QDateTime(QDate(2026, 3, 8), QTime(0, 0, 10), Qt::UTC),
            { QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59), Qt::UTC) },
            QDateTime(QDate(2026, 3, 8), QTime(0, 0, 11), Qt::UTC) },
        // started late: the first tick ends it
        { clock, clock.addSecs(-60), {}, clock.addSecs(1) },
    };
    for (const auto& c : cases) {
        // All cases share one host, and a stopFillerTimer left from the case before would fail the
        // quiet ticks of this one.
        host.calls.clear();
        clock = c.start;
        // The filler entry names folder 0, which is cat10, and the block's stop is the date and
        // time in the last field of the entry after it.
        writeQueue({ entry("FILLER - Songs", 0, 300),
            entry("m.mpg", 2, 60, 0, 0, c.stop.toString("dd/MM/yyyy HH:mm:ss")) });
        queue.PlayTopVideo();
        fillers.MakeRandomChart2011();
        fillers.PlayFillers();
        for (const QDateTime& tick : c.quietTicks) {
            // The clock is moved before the tick because the tick compares the current time with
            // the stop. In the midnight case 23:59:59 is still 11 seconds early, though its time
            // of day is later than 00:00:10.
            clock = tick;
            fillers.tmrFillerOver_Timer();
            EXPECT_FALSE(host.has("stopFillerTimer")) << tick.toString().toStdString();
        }
        clock = c.endingTick;
        fillers.tmrFillerOver_Timer();
        EXPECT_TRUE(host.has("stopFillerTimer")) << c.endingTick.toString().toStdString();
        EXPECT_EQ(player.main().source, "C:\\cat2\\m.mpg");
        // The filler entry has left the queue and m.mpg, now on air, is the one record that
        // remains.
        EXPECT_EQ(readQueue().size(), 1);
        EXPECT_FALSE(queue.FillerStartedLate);
        EXPECT_FALSE(queue.PLAYINGFILLER);
        EXPECT_FALSE(queue.SkipNextPop); // the entry after the block is removed at its own end
    }
}

TEST_F(FillerBlocksTest, DisconnectedPlayerRetriesLaterAndFallsBackAtTheHundredth)
{
    fillFolder("cat10", 2);
    touch("cat6/six.mpg");
    startBlock(6);
    player.setOpenError(PlayerDisconnected);
    fillers.PlayFillers();
    fillers.PlayFillers(); // counted, but no second retry while one waits
    EXPECT_EQ(FillerBlocks::FillerFailures, 2);
    ASSERT_EQ(retries.size(), 1u);

    // Starting at 98 puts the next two retries on either side of the limit: the 99th failure keeps
    // folder 6, the 100th changes to folder 10.
    FillerBlocks::FillerFailures = 98;
    queue.PLAYINGFILLER = true;
    // The retry is moved out and the list emptied before it runs, because a failing retry adds the
    // next one to the same list.
    auto retry = std::move(retries.back());
    retries.clear();
    retry();
    EXPECT_EQ(FillerBlocks::FillerFailures, 99);
    EXPECT_EQ(queue.FillerFolderNo, 6);
    retry = std::move(retries.back());
    retries.clear();
    retry();
    EXPECT_EQ(FillerBlocks::FillerFailures, 100);
    EXPECT_EQ(queue.FillerFolderNo, 10);
    EXPECT_EQ(fillers.fillerFolder, "C:\\cat10");

    // A recovered player plays the next filler.
    player.setOpenError(0);
    // The hundredth failure has also left a retry, so the change of folder does not end the
    // attempts.
    retry = std::move(retries.back());
    retries.clear();
    retry();
    EXPECT_TRUE(retries.empty());
    EXPECT_TRUE(player.main().source.startsWith("C:\\cat10\\f"));

    // Any other error ends the start with nothing more.
    player.setOpenError(Err::FileNotFound);
    fillers.PlayFillers();
    EXPECT_TRUE(retries.empty());
    // The count is still 100, so the successful start did not set it back and the other error did
    // not add to it.
    EXPECT_EQ(FillerBlocks::FillerFailures, 100);
}

}
