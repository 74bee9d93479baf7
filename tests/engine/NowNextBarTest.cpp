/*
 * Checks the now/next bar in its two forms, the Flash movie and the timed text. A test fills the
 * queue file or a fake schedule, calls ShowComingBAR or a timer handler by hand, and reads back
 * the movie variables, the frame, the labels and the recorded layers. No timer event is awaited,
 * so one handler call stands for one tick. Cases in a loop share one fixture, and what a case
 * leaves behind is still there for the next unless the loop resets it.
 */
#include "NowNextFixture.h"
#include "engine/AnnouncedEntries.h"
#include "platform/RuntimeError.h"
#include "support/LinkFakes.h"

namespace {

// The setter writes to the same field the getter reads, so a test can see a default text that the
// bar stores back into the schedule.
struct Schedule : FakeScheduleLink {
    QString current, next, nextTime;
    QString CurrentScheduledList() override { return current; }
    QString NextScheduledList() override { return next; }
    void setNextScheduledList(const QString& list) override { next = list; }
    QString NextScheduledTime() override { return nextTime; }
};

class NowNextBarTest : public NowNextFixture {
protected:
    NowNextBarTest()
    {
        // A .swf skin gives the Flash form; TextFormTimings swaps in a .png to get the text form.
        Settings.nowNext.BarSkin = "C:\\skins\\videobar\\YouAre390.swf";
        bar->loadTemplate(FlashTemplate::ComingUp); // any movie long enough for the bar's frames 101 and 151
    }
    // COMT set to 1 is what makes an entry count as announced; entries built with plain entry()
    // are passed over when the next name is looked for.
    static PlaylistEntry announced(const QString& file, const QString& time = "07/03/2026 14:30:00")
    {
        PlaylistEntry e = entry(file, 2, 600, 0, 0, time);
        e.COMT = 1;
        return e;
    }
    // The timer runs while the bar is on and stops when it is hidden, so its state serves as the
    // sign.
    bool barShown() const { return name.tmrYoureDecklink->isActive(); }
};

// The extension goes, then the last two characters if they read as a number above zero: " 2"
// counts, so Film 2.mpg gives Film, while 00 stays. Outer spaces of the file name are trimmed, but
// a space before the number survives, as in "Talk Show ".
TEST_F(NowNextBarTest, EntryNameRule)
{
    const struct {
        QString file, name;
    } cases[] = {
        { "News01.avi", "News" },
        { "News.avi", "News" },
        { "Film 2.mpg", "Film" },
        { "  Talk Show 12.mp4 ", "Talk Show " },
        { "Match00.avi", "Match00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnnouncedEntries::barName(c.file), c.name) << c.file.toStdString();
    for (const QString& tooShort : { QString("01.ab"), QString("ab") }) {
        try {
            AnnouncedEntries::barName(tooShort);
            // Reached only when no exception came, so a name quietly returned fails the test.
            ADD_FAILURE() << tooShort.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

// The bar needs an announced entry at the top and no spot ad on air. The cut is F when a later
// announced entry gives a next name and C when there is only the now title. It starts at frame 1
// with a now title and at 101 without one; with neither name, as in the fifth case, nothing shows.
TEST_F(NowNextBarTest, FlashBarInQueueMode)
{
    const struct {
        QList<PlaylistEntry> queue;
        QString title;
        bool spotAd;
        bool shown;
        QString cut;
        int frame;
    } cases[] = {
        { { entry("Film.avi", 2), announced("News01.avi") }, "Film", false, false, "",
            0 }, // on air not announced
        { { announced("Film.avi"), entry("x.avi", 2), announced("News01.avi") }, "Film", false, true, "F",
            1 },
        { { announced("Film.avi"), entry("x.avi", 2) }, "Film", false, true, "C", 1 },
        { { announced("Film.avi"), announced("News.avi") }, "", false, true, "F", 101 },
        { { announced("Film.avi") }, "", false, false, "", 0 },
        { { announced("Film.avi"), announced("News.avi") }, "Film", true, false, "", 0 },
    };
    for (const auto& c : cases) {
        writeQueue(c.queue);
        // Without this the timer would still run from the case before, and a bar that was not
        // shown would count as shown.
        name.HideWatchingBar();
        bar->SetVariable("txtcuthere", "");
        currentTitle->setText(c.title);
        queue.PLAYINGSPOTADSCURRENTLY = c.spotAd;
        nowNext.ShowComingBAR();
        EXPECT_EQ(barShown(), c.shown) << c.queue.size() << c.title.toStdString();
        if (!c.shown) continue;
        EXPECT_EQ(bar->GetVariable("nowmov"), c.title);
        EXPECT_EQ(bar->GetVariable("txtcuthere"), c.cut);
        EXPECT_EQ(bar->FrameNum(), c.frame);
    }
    // The last next name found stays in the movie.
    EXPECT_EQ(bar->GetVariable("nextmov"), "News");
    // The entry's 14:30:00 reaches the movie in twelve-hour form, whereas a schedule's time is
    // passed on as it stands.
    EXPECT_EQ(bar->GetVariable("nexttime"), "02:30 PM");
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(NowNextBarTest, FlashBarInTimeBasedMode)
{
    Settings.playout.TimeBasedPlayout = 1;
    // Links owns the object once it is installed; the raw pointer is kept only to change and read
    // its fields.
    auto* schedule = new Schedule;
    Links::install<ScheduleLink>(std::unique_ptr<ScheduleLink>(schedule));
    schedule->current = "Morning Movies";
    schedule->next = "Cartoons";
    schedule->nextTime = "10:30:00";
    nowNext.ShowComingBAR();
    EXPECT_EQ(bar->GetVariable("nowmov"), "Morning Movies");
    EXPECT_EQ(bar->GetVariable("nextmov"), "Cartoons");
    EXPECT_EQ(bar->GetVariable("nexttime"), "10:30:00");
    EXPECT_EQ(bar->GetVariable("txtcuthere"), "F");
    EXPECT_EQ(bar->FrameNum(), 1);
    EXPECT_EQ(name.Label1->text(), "Morning Movies");
    EXPECT_EQ(nowNext.Label8->text(), "Cartoons");
    EXPECT_TRUE(barShown());

    // With both lists empty the bar uses its default text for the next name, writes that text back
    // to the schedule, and starts at frame 151.
    schedule->current.clear();
    schedule->next.clear();
    nowNext.ShowComingBAR();
    EXPECT_EQ(bar->GetVariable("nextmov"), NowNextBar::DefaultNextText);
    EXPECT_EQ(schedule->next, NowNextBar::DefaultNextText);
    EXPECT_EQ(bar->FrameNum(), 151);
}

// The four settings are tick numbers: a name appears on its in tick and is gone on its out tick.
// With 2, 8, 10 and 16, tick 1 gives a single space, ticks 2 to 7 FILM, 8 and 9 nothing, 10 to 15
// NEWS, and tick 16 clears the text and stops the timer.
TEST_F(NowNextBarTest, TextFormTimings)
{
    Settings.nowNext.BarSkin = "C:\\skins\\nownext\\bar001.png";
    touch("skins/nownext/bar001.png");
    writeQueue({ announced("Film.avi"), announced("News01.avi") });
    currentTitle->setText("Film");
    name.Label1->setText("Film");
    const struct {
        int nowIn, nowOut, nextIn, nextOut;
        QStringList shown; // the text after each tick, while the cycle runs
    } cases[] = {
        { 2, 8, 10, 16,
            { " ", "FILM", "FILM", "FILM", "FILM", "FILM", "FILM", "", "", "NEWS", "NEWS", "NEWS", "NEWS",
                "NEWS", "NEWS", "" } },
        // no next window: the now window alone, then the cycle ends
        { 3, 8, 0, 0, { " ", " ", "FILM", "FILM", "FILM", "FILM", "FILM", "" } },
        { 1, 2, 0, 0, { "FILM", "" } },
    };
    for (const auto& c : cases) {
        Settings.nowNext.NowTextIn = qint16(c.nowIn);
        Settings.nowNext.NowTextOut = qint16(c.nowOut);
        Settings.nowNext.NextTextIn = qint16(c.nextIn);
        Settings.nowNext.NextTextOut = qint16(c.nextOut);
        nowNext.ShowComingBAR();
        EXPECT_EQ(name.NowNextMode, "NOWNEXT");
        EXPECT_EQ(layer(30).source, "C:\\skins\\nownext\\*.png");
        EXPECT_EQ(layer(30).loop, 0);
        EXPECT_EQ(nowNext.Label8->text(), "News");
        QStringList shown;
        // The longest cycle takes 16 ticks, so the limit of 30 only keeps a timer that does not
        // stop from hanging the test.
        for (int tick = 0; tick < 30 && name.tmrNowNextInout->isActive(); ++tick) {
            nowNext.tmrNowNextInout_Timer();
            shown << text();
        }
        EXPECT_EQ(shown, c.shown) << c.nowIn << "," << c.nowOut << "," << c.nextIn << "," << c.nextOut;
        EXPECT_EQ(QPoint(layer(35).x, layer(35).y), QPoint(24, 328));
    }
    // Without an in time the now name shows at once and no cycle runs.
    Settings.nowNext.NowTextIn = 0;
    nowNext.ShowComingBAR();
    EXPECT_EQ(text(), "FILM");
    EXPECT_FALSE(name.tmrNowNextInout->isActive());
}

// The handler counts its own calls, here one a minute, and begins again after each showing.
TEST_F(NowNextBarTest, BarTimerShowsEveryGapMinutes)
{
    writeQueue({ announced("Film.avi"), announced("News.avi") });
    currentTitle->setText("Film");
    Settings.nowNext.VinfoGap = 5;
    nowNext.tmrBARSSHOW->start();
    QList<int> shownAt;
    for (int minute = 1; minute <= 15; ++minute) {
        // Hidden before each tick, so that barShown tells of this tick alone.
        name.HideWatchingBar();
        nowNext.tmrBARSSHOW_Timer();
        if (barShown()) shownAt << minute;
    }
    EXPECT_EQ(shownAt, (QList<int> { 5, 10, 15 }));

    // A gap of 0 turns the bar's timer off at its next tick.
    Settings.nowNext.VinfoGap = 0;
    nowNext.tmrBARSSHOW_Timer();
    EXPECT_FALSE(nowNext.tmrBARSSHOW->isActive());
}

TEST_F(NowNextBarTest, NextMovieNameAndItsFailure)
{
    writeQueue({});
    EXPECT_EQ(nowNext.GetNextMovieName(), "");
    // The top entry is the one on air and is not its own next, and x.avi is not announced, so the
    // third entry gives the name.
    writeQueue({ announced("Top01.avi"), entry("x.avi", 2), announced("Late Show 03.mpg") });
    EXPECT_EQ(nowNext.GetNextMovieName(), "Late Show ");
    // The name a.b is too short for barName, whose error 5 is caught here, reported with its
    // number and turned into an empty name.
    writeQueue({ announced("Top01.avi"), announced("a.b") });
    EXPECT_EQ(nowNext.GetNextMovieName(), "");
    EXPECT_EQ(MessageSink::shown(), QStringList { "Error when Reading Next Movie Name GNM 5" });
}

}
