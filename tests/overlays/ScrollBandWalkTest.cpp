// The group walk: which ad plays when, the skips, the messages and the log.
#include "BandFixture.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int TextLayer = 24;
constexpr int GraphicLayer = 25;

const QString TimeBarred = "All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls";

// Nothing here waits for real time: the tests call the band's timer handlers themselves and emit
// the layer's end-of-pass signal, then read the order of ads from the play log. Records are
// numbered from 2, so the first ad added is record 2, and a group of three ends at record 4.
class ScrollBandWalk : public BandFixture {
protected:
    // Three text ads, records 2-4.
    void threeAds()
    {
        for (const char* name : { "a.ad", "b.ad", "c.ad" }) {
            addTextAd(name);
            addToGroup(name);
        }
    }
    // The end of the text layer's pass is what moves the band to its next ad. While the band is
    // stopped or cut by a break the same signal must change nothing, and some tests send it for
    // that reason.
    void passEnds() { emit cadmer->LayerPassEnded(TextLayer); }
};

}

TEST_F(ScrollBandWalk, PlaysTheGroupInOrderAndWrapsToRecordTwoSeeingAdsAddedMeanwhile)
{
    // Opening the group already starts a.ad, so three ends of pass give four log entries, the
    // fourth being record 2 again.
    threeAds();
    band->OpenScriptFile();
    passEnds();
    passEnds();
    passEnds();
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad", "c.ad", "a.ad" }));

    // Added while a.ad is on air for the second time. The next three passes reach b.ad, c.ad and
    // then d.ad as record 5, which shows that the walk does not keep the old end of the group.
    addTextAd("d.ad");
    addToGroup("d.ad");
    passEnds();
    passEnds();
    passEnds();
    EXPECT_EQ(loggedAds().mid(4), QStringList({ "b.ad", "c.ad", "d.ad" }));
    EXPECT_EQ(band->ScrollCurrentRecord, 5);
}

TEST_F(ScrollBandWalk, LogLineToTheCharacterInTheDaysFile)
{
    threeAds();
    band->OpenScriptFile();
    // Log lines go through the write queue, so it has to be emptied before the file is looked for
    // on disk.
    FileWriteQueue::drain();
    EXPECT_TRUE(QFileInfo::exists(data("playLogs/ScrollAds-07Mar2026.txt")));
    EXPECT_EQ(logLines(), QStringList({ "07-03-2026 10:15:00 a.ad" }));
    // The raw bytes are compared as well, because the list of lines does not show the closing CR
    // LF.
    EXPECT_EQ(TempDrives::readFile(data("playLogs/ScrollAds-07Mar2026.txt")), "07-03-2026 10:15:00 a.ad\r\n");
}

TEST_F(ScrollBandWalk, EachStartedAdIsReportedOnceAfterASecond)
{
    Settings.playout.DoNotLogPlintor = 0;
    auto report = std::make_unique<ReportRecorder>();
    // The unique_ptr is moved into the link registry, so this plain pointer is the test's only way
    // to read the reports afterwards. It does not own the recorder.
    ReportRecorder* reports = report.get();
    Links::install<FeedsLink>(std::move(report));
    threeAds();
    band->OpenScriptFile();
    EXPECT_TRUE(band->tmrPlintorForScroll->isActive());
    band->tmrPlintorForScroll_Timer();
    EXPECT_EQ(reports->reports, QStringList({ "a.ad|SCR| 60" }));
    EXPECT_FALSE(band->tmrPlintorForScroll->isActive());
}

TEST_F(ScrollBandWalk, AdsOutOfTheirDatesAreSkippedSilently)
{
    addTextAd("old.ad");
    // The fixture's day is 7 March 2026. A range ending on the 6th is over and one starting on the
    // 8th is still ahead, while now.ad, from the 7th to the 7th, is due: both end dates count as
    // valid days.
    addToGroup("old.ad", QDate(2025, 1, 1), QDate(2026, 3, 6)); // ended yesterday
    addTextAd("later.ad");
    addToGroup("later.ad", QDate(2026, 3, 8), QDate(2026, 12, 31));
    addTextAd("undated.ad");
    addToGroup("undated.ad", QDate(), QDate(2026, 12, 31)); // a text that is no date
    addTextAd("now.ad");
    addToGroup("now.ad", QDate(2026, 3, 7), QDate(2026, 3, 7));
    band->OpenScriptFile();
    EXPECT_EQ(loggedAds(), QStringList({ "now.ad" }));
    // Three records were skipped on the way, yet the count stands at 0 once an ad plays, so skips
    // from one search do not add up with those of a later one.
    EXPECT_EQ(band->TimeBarredSkips, 0);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(ScrollBandWalk, AllOutOfDateShowsTheMessageAfterAsManySkipsAsRecords)
{
    for (const char* name : { "a.ad", "b.ad", "c.ad" }) {
        addTextAd(name);
        addToGroup(name, QDate(2020, 1, 1), QDate(2000, 12, 31));
    }
    // With no ad due the walk has to end by itself; the skip count is what keeps it from circling
    // the group forever.
    band->OpenScriptFile();
    EXPECT_EQ(band->TimeBarredSkips, 4); // records 2, 3, 4, then 2 again
    EXPECT_EQ(MessageSink::shown(), QStringList({ TimeBarred }));
    EXPECT_TRUE(logLines().isEmpty());

    // Each later attempt looks through the group again: the message again, until an ad is due.
    band->SkipToNextAD();
    EXPECT_EQ(MessageSink::shown().size(), 2);
    addTextAd("new.ad");
    addToGroup("new.ad");
    band->SkipToNextAD();
    EXPECT_EQ(loggedAds(), QStringList({ "new.ad" }));
}

TEST_F(ScrollBandWalk, EmptyMissingAndForeignAdFilesCountWithTheSkips)
{
    // All five records are within their dates but cannot be played, each for a different reason:
    // no ad file, an ad with no content, a name that leads out of the ads folder, a kind of file
    // the band does not play, and a lost movie. The message therefore points to the ads and their
    // folder, not to the dates.
    addToGroup("missing.ad");
    files->ads[ad("empty.ad")] = StripAdFileView {};
    addToGroup("empty.ad");
    addToGroup("..\\secret.ad");
    addToGroup("movie.mp4");
    addToGroup("gone.swf"); // a Flash ad whose movie is missing
    band->OpenScriptFile();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "No ad of the group Today.sc can be played... \r\nPlease check its ads in "
                      "C:\\Pellior3\\ads" }));
    EXPECT_TRUE(logLines().isEmpty());
}

// Once every record was skipped, the message says why: the dates only when
// ads are out of theirs.
TEST_F(ScrollBandWalk, TheMessageAfterEveryRecordWasSkippedSaysWhatIsWrong)
{
    const QString damaged
        = "The ad group Today.sc is damaged... \r\nPlease make it again or select another group";
    const QString noFolder = "The ads folder C:\\Pellior3\\ads is missing... \r\nPlease put the ads back in "
                             "it or check the data folder";
    // The last member, true, marks a record that could not be read as an ad; its name, dates and
    // time stay empty.
    const ScrollGroupEntry slotOfNoise { {}, {}, {}, {}, true };
    // The order of precedence matters here: a single ad out of its dates is enough for the dates
    // message, even beside unreadable records or with the ads folder gone. The other two messages
    // appear only when no record was skipped for its dates.
    const struct {
        const char* what;
        QList<ScrollGroupEntry> records;
        bool adsFolder;
        QString message;
    } cases[] {
        { "random bytes", { slotOfNoise, slotOfNoise, slotOfNoise }, true, damaged },
        { "random bytes, and an ad out of its dates",
            { slotOfNoise, { "a.ad", QDate(2020, 1, 1), QDate(2020, 12, 31), {} } }, true, TimeBarred },
        { "due ads, the ads folder removed", { { "a.ad", QDate(2026, 1, 1), QDate(2026, 12, 31), {} } },
            false, noFolder },
        { "ads out of their dates, the ads folder removed",
            { { "a.ad", QDate(2020, 1, 1), QDate(2020, 12, 31), {} } }, false, TimeBarred },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files->groups[group()] = c.records;
        if (!c.adsFolder) QDir(data("ads")).removeRecursively();
        // Messages pile up in the sink, so without this each case would also see those of the
        // cases before it.
        MessageSink::clear();
        band->OpenScriptFile();
        EXPECT_EQ(MessageSink::shown(), QStringList({ c.message }));
        // Puts back the folder that a case may have removed; mkpath does nothing harmful when it
        // is still there.
        QDir().mkpath(data("ads"));
    }
}

TEST_F(ScrollBandWalk, AnEmptyGroupSwitchesTheBandOffForTheRun)
{
    // The group has no records at all, which differs from a group whose records are all skipped:
    // it has its own message, and the band is switched off through the shared setting.
    band->OpenScriptFile();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "There are No ads in the file Today.sc\rPlease Stop this session and select some other "
                      "file.... " }));
    EXPECT_EQ(Settings.scroll.ShowCrawlers, 0);
}

TEST_F(ScrollBandWalk, AGroupThatCannotBeReadWhileSkippingShowsTheMessageOnceAndGoesOn)
{
    threeAds();
    band->OpenScriptFile();
    // The failure is set only after the group has opened normally, so it strikes during the skip.
    // The error must end as a message and not leave SkipToNextAD as an exception.
    files->failingGroup = group();
    EXPECT_NO_THROW(band->SkipToNextAD());
    EXPECT_EQ(MessageSink::shown().size(), 1);
}

TEST_F(ScrollBandWalk, GoToAdPlaysTheTypedAdAndCarriesOnFromIt)
{
    threeAds();
    // "Go to Ad" passes the typed number + 1; 1 and numbers past the file play record 2.
    for (int record : { 3, 1 + 1, 9 })
        band->GotoAdRecordInScriptFile(record);
    // With records 2 to 4 in the group, 3 is b.ad, 2 is a.ad, and 9 lies past the end and falls
    // back to record 2.
    EXPECT_EQ(loggedAds(), QStringList({ "b.ad", "a.ad", "a.ad" }));
    int last = 4;
    band->GotoAdRecordInScriptFile(last);
    // Record 4 is the last, so the walk wraps to a.ad. Had the jump not moved the walk's position,
    // b.ad would have followed the earlier a.ad.
    passEnds();
    EXPECT_EQ(loggedAds().last(), "a.ad");
}

TEST_F(ScrollBandWalk, ABreakReplaysTheAdItCutFromItsStart)
{
    threeAds();
    band->SetUpScrollBand();
    band->OpenScriptFile();
    // Brings b.ad on air, so that the break cuts an ad other than the first and a replay can be
    // told from a restart of the group.
    passEnds();
    cadmer->takeCalls();
    band->HideScrollsOnly();
    EXPECT_EQ(cadmer->takeCalls().mid(0, 2), QStringList({ "SetLayerAlpha(24, 0)", "SetLayerAlpha(25, 0)" }));
    EXPECT_EQ(band->SupressScroll, 1);
    EXPECT_EQ(band->ScrollStopRequest, -1);
    EXPECT_EQ(window->ScrollState, 2);
    passEnds(); // the cut pass's end moves nothing
    band->ShowScrollsOnly();
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad", "b.ad" }));
    EXPECT_EQ(band->SupressScroll, 0);
    EXPECT_EQ(window->ScrollState, 1);
}

TEST_F(ScrollBandWalk, TheOperatorsToggleStopsAndStartsWithTheNextAd)
{
    threeAds();
    band->SetUpScrollBand();
    band->OpenScriptFile();
    band->SkeySPressed();
    EXPECT_FALSE(band->ScrollsRunning);
    EXPECT_EQ(band->ScrollsStoppedByOperator, 1);
    band->ShowScrollsOnly(); // a re-show after a break leaves them stopped
    passEnds();
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad" }));
    // Unlike the return from a break, which replays the cut ad, the second press goes on to b.ad.
    band->SkeySPressed();
    EXPECT_TRUE(band->ScrollsRunning);
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad" }));
}

TEST_F(ScrollBandWalk, TimeBasedScrollsPlayOnlyTheFirstDueAdOfTheMinute)
{
    Settings.scroll.TimeBasedScrolls = 1;
    addTextAd("a.ad");
    addToGroup("a.ad", QDate(2026, 1, 1), QDate(2026, 3, 1), "10:16:00"); // not due
    addTextAd("b.ad");
    addToGroup("b.ad", QDate(2026, 1, 1), QDate(2026, 12, 31), "10:16:00");
    addTextAd("c.ad");
    addToGroup("c.ad", QDate(2026, 1, 1), QDate(2026, 12, 31), "10:16:00");
    band->tmrForScrollStart_Timer();
    EXPECT_TRUE(band->tmrCheckForTBScrolls->isActive());
    EXPECT_EQ(window->ScrollEngineMode, "CORVANE");
    band->TmrWaitAminute_Timer(); // the endless loop never starts
    // The ads are set for 10:16, so checks at the start, middle and last second of 10:15 must
    // start nothing.
    for (int second : { 0, 30, 59 }) {
        clock.setTime(QTime(10, 15, second));
        band->tmrCheckForTBScrolls_Timer();
    }
    EXPECT_TRUE(logLines().isEmpty());
    clock.setTime(QTime(10, 16, 0));
    band->tmrCheckForTBScrolls_Timer();
    // a.ad has the right minute but its dates ended on 1 March, so b.ad is the first due. c.ad
    // shares the minute and is not played after it.
    EXPECT_EQ(loggedAds(), QStringList({ "b.ad" }));
    passEnds(); // the band waits for the next minute
    EXPECT_EQ(loggedAds(), QStringList({ "b.ad" }));
    // A break only marks the state.
    band->ShowScrollsOnly();
    EXPECT_EQ(window->ScrollState, 1);
}

TEST_F(ScrollBandWalk, TheFirstAdStartsASecondAfterTheSetUpUnlessTheFileIsTheSignagePlayers)
{
    threeAds();
    band->SetUpScrollBand();
    EXPECT_TRUE(band->TmrWaitAminute->isActive());
    EXPECT_EQ(band->ScrollBandReady, 1);
    band->TmrWaitAminute_Timer();
    EXPECT_FALSE(band->TmrWaitAminute->isActive());
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad" }));

    // With this file name the same handler starts no ad, so the log stays at one entry.
    Settings.scroll.ScrollFileForSession = "Today.CB";
    band->TmrWaitAminute_Timer();
    EXPECT_EQ(loggedAds().size(), 1);
}

TEST_F(ScrollBandWalk, AnEntryOfCategoryEightAdvancesTheBandOneAd)
{
    threeAds();
    band->OpenScriptFile();
    window->queue().AdvanceScrollOnStart = true;
    band->tmrForScrollStart_Timer();
    // The handler uses up the request; if the flag stayed set, the next tick would advance the
    // band again.
    EXPECT_FALSE(window->queue().AdvanceScrollOnStart);
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad" }));
    EXPECT_EQ(window->ScrollState, 1);
    EXPECT_TRUE(band->ScrollBandStarted);
}

TEST_F(ScrollBandWalk, ANoScrollEntryHidesTheBand)
{
    band->SetUpScrollBand();
    window->queue().NoScrollItem = true;
    // Cleared beforehand, so the later check shows that the handler does not mark a hidden band as
    // started.
    band->ScrollBandStarted = false;
    cadmer->takeCalls();
    band->tmrForScrollStart_Timer();
    EXPECT_EQ(layerCalls(TextLayer), QStringList({ "SetLayerAlpha(24, 0)" }));
    EXPECT_FALSE(band->ScrollBandStarted);
    EXPECT_EQ(window->ScrollState, 2);
}

TEST_F(ScrollBandWalk, TheSessionsEndStopsTheTimersAndEndsTheBandsPart)
{
    threeAds();
    band->SetUpScrollBand();
    band->OpenScriptFile();
    EXPECT_EQ(band->ScrollAdsActive, -1);
    band->StopAllTimers();
    EXPECT_FALSE(band->TmrWaitAminute->isActive());
    EXPECT_FALSE(band->timer1playad->isActive());
    // Stopping the timers alone does not end the band's part: the link still reports -1, the
    // active value, until EndPlayAdForm sets it to 0.
    EXPECT_EQ(Links::call(&ScrollBandLink::ScrollAdsActive), -1);
    band->EndPlayAdForm();
    EXPECT_EQ(band->ScrollStopRequest, -1);
    EXPECT_EQ(band->ScrollAdsActive, 0);
    EXPECT_TRUE(window->tmrForExiting->isActive());
}
