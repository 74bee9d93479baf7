// Timed spot ads and clips over live.
#include "LiveFixture.h"
#include "engine/LiveLink.h"
#include "engine/PlayoutQueue.h"
#include "live/LiveAdList.h"
#include "live/LivePanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

namespace {

// The milliseconds are part of the format: "09:30:00.300" parses, "09:30:00" does not. Day 8 gives
// a time past the midnight that follows the default day.
QDateTime at(const char* time, int day = 7)
{
    return QDateTime(QDate(2026, 3, day), QTime::fromString(time, "HH:mm:ss.zzz"));
}

// The times are stored as the text given, so a test can also write ones that are no time of day,
// such as "2460" or an empty one.
void writeList(const QString& path, const QList<std::pair<QString, QString>>& records)
{
    QList<PlaylistEntry> entries;
    for (const auto& [time, file] : records) {
        PlaylistEntry e;
        e.Time = time;
        e.File = file;
        entries << e;
    }
    PlaylistFile::write(path, entries);
}

// Time here is a plain member and the timer handlers are called by hand, so no test waits for a
// real second. A handler called this way runs even when its timer is stopped; whether the timer is
// on has to be checked apart.
class TimedAds : public LiveFixture {
protected:
    TimedAds()
    {
        Settings.live.InCardNo = 0;
        Settings.live.InWidth = 720;
        Settings.live.InHeight = 576;
        Settings.live.InInterlace = 1;
        for (const char* ad : { "Ads/A.mpg", "Ads/B.mpg", "Ads/C.mpg" })
            writeFile(ad);
        operatorWindow();
        output();
        // The function reads the member at each call, so assigning clock is enough to move the
        // time the live window sees.
        live().now = [this] { return clock; };
    }

    // Capture input 1 on air, the clock at `time`, the list as given.
    void goLive(const char* time, const QList<std::pair<QString, QString>>& records)
    {
        writeList("C:\\Pellior3\\LiveAdList.ref", records);
        // Set before StartTV, so going on air already sees the test's time. The tests with a 0930
        // ad go live at 09:29:59.500, which leaves 09:30:00 between that moment and the tick at
        // 09:30:00.300.
        clock = at(time);
        live().StartTV();
        // What going on air itself called is dropped, so the exact lists compared later start from
        // the first tick.
        takeCalls();
        overlayCalls.clear();
    }
    void tickAt(const char* time)
    {
        clock = at(time);
        live().tmrAds4Live_Timer();
    }
    // The player reports the end of the media on air.
    void mediaEnds()
    {
        // The events are run after the signal so that work it leaves on the event queue is also
        // done before a test looks at the result.
        emit player().MediaEnded();
        QCoreApplication::processEvents();
    }

    QDateTime clock;
};

// The calls are compared as an exact list, so the layer being emptied twice is part of what is
// expected.
const QStringList LayerEmptied { "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)",
    "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)" };
// This follows the end of the media on air even when another ad comes next, so seeing it does not
// mean that the break is over.
const QStringList StopAfter { "Volume = 100", "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)",
    "SetLayerRect(11, 0, 0, 720, 576, 0, 0)", "SetLayerAlpha(11, 0)" };

}

// A record is due when the start of its minute lies after the first time and not after the second.
// So 14:14:59.000 to 14:15:00.000 takes in 1415, while 09:30:00.000 to 09:30:00.900 no longer
// takes in 0930, and no ad is due twice.
TEST(LiveAdList, RecordsAreDueInTheirOneSecond)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3");
    App.DataFolder = "C:\\Pellior3";
    const QString path = "C:\\Pellior3\\LiveAdList.ref";
    EXPECT_TRUE(LiveAdList::dueFiles(path, at("09:29:59.000"), at("09:30:00.000")).isEmpty()); // no file
    writeList(path, {});
    EXPECT_TRUE(LiveAdList::dueFiles(path, at("09:29:59.000"), at("09:30:00.000")).isEmpty());
    // Three of these are never due, as the whole-day case below shows: the time with a colon, the
    // blank one and 2460.
    writeList(path,
        { { "0930", "First.mpg" }, { "1415", "Second.mpg" }, { "0930", "Third.mpg" },
            { "09:30", "Colon.mpg" }, { "", "Blank.mpg" }, { "2460", "Never.mpg" }, { "0100", "One.mpg" },
            { "0000", "Midnight.mpg" } });
    struct Case {
        QDateTime after, upTo;
        QStringList due;
    };
    // Files come back in the order of the list, not of their times: over the whole day One.mpg
    // (0100) stands before Midnight.mpg (0000) and after Second.mpg (1415).
    const Case cases[] = {
        { at("09:29:59.900"), at("09:30:00.100"), { "First.mpg", "Third.mpg" } },
        { at("09:30:00.100"), at("09:30:01.100"), {} },
        { at("09:29:58.000"), at("09:30:02.500"), { "First.mpg", "Third.mpg" } }, // a late tick
        { at("09:30:00.000"), at("09:30:00.900"), {} }, // the same second again
        { at("23:59:59.500"), at("00:00:00.500", 8), { "Midnight.mpg" } },
        { at("14:14:59.000"), at("14:15:00.000"), { "Second.mpg" } },
        { at("08:00:00.000"), at("08:00:00.000", 9),
            { "First.mpg", "Second.mpg", "Third.mpg", "One.mpg", "Midnight.mpg" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveAdList::dueFiles(path, c.after, c.upTo), c.due) << c.after.toString().toStdString();

    // The end of summer time puts the clock back from 01:59:59 to 01:00:00:
    // only what is due in the second that passed is due.
    const QTimeZone london("Europe/London");
    if (london.isValid()) {
        // In London this is 01:59:59.500, and one second later it is 01:00:00.500. By the wall
        // clock the second time is the earlier; taken for a step past midnight, it would make the
        // ads of nearly a whole day due.
        const QDateTime beforeChange(QDate(2026, 10, 25), QTime(0, 59, 59, 500), Qt::UTC);
        EXPECT_EQ(LiveAdList::dueFiles(
                      path, beforeChange.toTimeZone(london), beforeChange.addSecs(1).toTimeZone(london)),
            QStringList({ "One.mpg" }));
    }

    // The last record may be stored with its used bytes only and still counts.
    QByteArray bytes = TempDrives::readFile(drives.drive('C') + "/Pellior3/LiveAdList.ref");
    // This takes 347 bytes off the end and leaves the last record 365 of its 712. That record is
    // Midnight.mpg, which is why the step over midnight is tried next.
    bytes.chop(712 - 365);
    TempDrives::writeFile(drives.drive('C') + "/Pellior3/LiveAdList.ref", bytes);
    EXPECT_EQ(LiveAdList::dueFiles(path, at("23:59:59.500"), at("00:00:00.500", 8)),
        QStringList({ "Midnight.mpg" }));
}

TEST_F(TimedAds, OneAdPlaysFullFrameOnTheClipLayerAndLiveResumes)
{
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "1415", "B.mpg" } });
    tickAt("09:30:00.300");
    EXPECT_EQ(overlayCalls, QStringList({ "HideChannelLogozForAds", "HideCONTROLS" }));
    // The ad is only set up on layer 11 here. Play() comes from the handler of the one-shot wait
    // that the tick started.
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Ads\\A.mpg\", 0, 0, -1, 255, 0)",
            "SetLayerRect(11, 0, 0, 720, 576, 720, 576)" }));
    EXPECT_EQ(Session.ClipOverLive, 1);
    EXPECT_EQ(live().LiveAdBreakActive(), 1);
    EXPECT_EQ(Live.ControlsHiddenDuringVideoPlayoutDuringLive, 1);
    EXPECT_FALSE(live().tmrAds4Live->isActive());
    EXPECT_TRUE(live().tmrJustAsecBeforeIstartAds->isActive());
    EXPECT_TRUE(live().lstAds4Live.isEmpty());
    live().tmrJustAsecBeforeIstartAds_Timer();
    EXPECT_EQ(takeCalls(), QStringList({ "Play()" }));

    overlayCalls.clear();
    mediaEnds();
    // No Open or StartCapture is among these calls: the first ad lay over the capture, which
    // stayed the main source, so emptying the layer is enough to bring live back.
    EXPECT_EQ(takeCalls(), LayerEmptied + StopAfter);
    EXPECT_EQ(overlayCalls, QStringList({ "EnableLogos" }));
    EXPECT_TRUE(output().tmrGapToShowControls->isActive());
    EXPECT_EQ(Session.ClipOverLive, 0);
    EXPECT_EQ(live().LiveAdBreakActive(), 0);
    EXPECT_TRUE(live().tmrAds4Live->isActive());
    EXPECT_FALSE(LivePanel::hosted()->cmdStopVideoDuringLive->isEnabled());
}

TEST_F(TimedAds, SecondAdOfABreakPlaysOnTheMainSourceAndTheCaptureComesBack)
{
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "0930", "B.mpg" } });
    tickAt("09:30:00.300");
    live().tmrJustAsecBeforeIstartAds_Timer();
    EXPECT_EQ(live().lstAds4Live, QStringList({ "B.mpg" }));
    takeCalls();
    mediaEnds();
    // The second ad is opened in place of the capture, and the layer of the first is cleared only
    // once it plays.
    EXPECT_EQ(takeCalls(), QStringList({ "Open(\"C:\\Ads\\B.mpg\", 0, 0, 0)", "Play()" }) + StopAfter);
    EXPECT_EQ(live().LiveAdBreakActive(), 1);
    EXPECT_EQ(Session.ClipOverLive, 1);
    EXPECT_FALSE(live().tmrAds4Live->isActive());

    mediaEnds();
    // Since B.mpg took the main source, the capture has to be opened and started again here,
    // unlike after a break of one ad.
    EXPECT_EQ(takeCalls(),
        LayerEmptied
            + QStringList({ "InputInterlaced = 1", "Open(\"-1\", 0, 0, 0)",
                "StartCapture(0, 0, 720, 576, 0, 0)", "Play()", "SetLayerRect(3, 0, 0, 720, 576, 720, 576)" })
            + StopAfter);
    EXPECT_EQ(player().main().capture, "0;0;720;576;0");
    EXPECT_TRUE(player().main().playing);
    EXPECT_EQ(live().LiveAdBreakActive(), 0);
    EXPECT_TRUE(live().tmrAds4Live->isActive());
}

// Hiding the overlays fades the picture-in-picture out with events let run,
// so the next tick of the ad timer can come in the middle of an ad start.
TEST_F(TimedAds, ATickInsideTheOverlayFadeStartsNoAdOfItsOwn)
{
    class TickingOverlays : public RecordingOverlays {
    public:
        using RecordingOverlays::RecordingOverlays;
        void HideCONTROLS() override
        {
            RecordingOverlays::HideCONTROLS();
            // The function is taken out before it is called, so a hide caused by the tick itself
            // finds nothing to run and cannot recurse.
            if (auto tick = std::exchange(tickOnce, {})) tick();
        }
        std::function<void()> tickOnce;
    };
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "0930", "B.mpg" } });
    auto overlays = std::make_unique<TickingOverlays>(overlayCalls);
    // This has to be set before the install below, which moves the object away and leaves the
    // pointer null.
    overlays->tickOnce = [this] { tickAt("09:30:00.800"); };
    Links::install<OverlaysLink>(std::move(overlays));
    tickAt("09:30:00.300");
    // One pair of calls shows that the inner tick set up no ad; B.mpg is still waiting in the
    // list.
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Ads\\A.mpg\", 0, 0, -1, 255, 0)",
            "SetLayerRect(11, 0, 0, 720, 576, 720, 576)" }));
    EXPECT_EQ(live().lstAds4Live, QStringList({ "B.mpg" }));
    EXPECT_FALSE(overlayCalls.contains("EnableLogos"));
    EXPECT_EQ(Session.ClipOverLive, 1);
    EXPECT_TRUE(live().tmrJustAsecBeforeIstartAds->isActive());
}

// The break is on before the overlays' fade lets events run, through every
// ad, and over once live is back.
TEST_F(TimedAds, TheBreakIsOnFromItsFirstHideUntilLiveIsBack)
{
    // Notes whether the break was on at the very moment of the hide, which a check after the tick
    // could not tell. It keeps references to the call list and the window, so both must outlive
    // it.
    class BreakWatch : public RecordingOverlays {
    public:
        BreakWatch(QStringList& calls, frmPlay& window)
            : RecordingOverlays(calls)
            , m_calls(calls)
            , m_window(window)
        {
        }
        void HideCONTROLS() override
        {
            m_calls << (m_window.queue().breakOnAir() ? "HideCONTROLS in a break" : "HideCONTROLS");
        }

    private:
        QStringList& m_calls;
        frmPlay& m_window;
    };
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "0930", "B.mpg" } });
    Links::install<OverlaysLink>(std::make_unique<BreakWatch>(overlayCalls, output()));
    tickAt("09:30:00.300");
    EXPECT_EQ(overlayCalls, QStringList({ "HideChannelLogozForAds", "HideCONTROLS in a break" }));
    live().tmrJustAsecBeforeIstartAds_Timer();
    mediaEnds();
    EXPECT_EQ(player().main().source, "C:\\Ads\\B.mpg");
    EXPECT_TRUE(output().queue().breakOnAir());
    mediaEnds();
    EXPECT_EQ(live().LiveAdBreakActive(), 0);
    EXPECT_FALSE(output().queue().breakOnAir());
}

TEST_F(TimedAds, TickedPipBoxDoesNotStallTheBreak)
{
    goLive("09:29:59.500", { { "0930", "A.mpg" } });
    // With this box ticked, the end of the ad must still end the break and start the ad timer
    // again.
    LivePanel::hosted()->chkADPIP->setChecked(true);
    tickAt("09:30:00.300");
    live().tmrJustAsecBeforeIstartAds_Timer();
    mediaEnds();
    EXPECT_EQ(live().LiveAdBreakActive(), 0);
    EXPECT_EQ(Session.ClipOverLive, 0);
    EXPECT_TRUE(live().tmrAds4Live->isActive());
}

TEST_F(TimedAds, AnAdThatCannotBeOpenedIsLeftOutAndTheNextPlays)
{
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "0930", "B.mpg" }, { "0930", "C.mpg" } });
    // Only B.mpg fails. The one media end after A.mpg therefore has to report error 53, drop B.mpg
    // from the list and open C.mpg, with the break still on.
    player().setOpenError(53, "C:\\Ads\\B.mpg");
    tickAt("09:30:00.300");
    live().tmrJustAsecBeforeIstartAds_Timer();
    takeCalls();
    mediaEnds();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when Playing Top Ad in Live PTAL 53" }));
    EXPECT_EQ(player().main().source, "C:\\Ads\\C.mpg");
    EXPECT_TRUE(live().lstAds4Live.isEmpty());
    EXPECT_EQ(live().LiveAdBreakActive(), 1);
}

TEST_F(TimedAds, AdsDueDuringABreakAreNotPlayedLater)
{
    goLive("09:29:59.500", { { "0930", "A.mpg" }, { "0931", "B.mpg" } });
    tickAt("09:30:00.300");
    live().tmrJustAsecBeforeIstartAds_Timer();
    // The clock passes 09:31 while A.mpg plays and no tick comes. Were the next tick to look back
    // to 09:30:00.300, it would find B.mpg due; it must find nothing.
    clock = at("09:31:30.000");
    mediaEnds();
    tickAt("09:31:31.000");
    tickAt("09:32:10.000");
    EXPECT_TRUE(live().lstAds4Live.isEmpty());
    EXPECT_EQ(live().LiveAdBreakActive(), 0);
}

// In the live edition the end of a clip over a stream input 1 is the clip's,
// not a lost stream.
TEST_F(TimedAds, StreamInputOneArmsNoAdsAndAClipEndOpensTheStreamAgain)
{
    App.EditionLive = 1;
    Settings.live.UseIPLive = 1;
    Settings.live.IPAddress1 = "udp://239.0.0.1:1234";
    goLive("09:29:59.500", { { "0930", "A.mpg" } });
    EXPECT_FALSE(live().tmrAds4Live->isActive());
    LivePanel* panel = LivePanel::hosted();
    operatorWindow().MoreFFile = "C:\\Media\\Movies\\Alpha.mpg";
    panel->cmdLoadVideoDuringLive_Click();
    panel->cmdPlayVideoDuringLive_Click();
    takeCalls();
    mediaEnds();
    // The clip had taken the place of the stream, so its end opens the address again. StreamLost
    // stays 0, as this end is not the stream's.
    EXPECT_EQ(takeCalls(), QStringList({ "Open(\"udp://239.0.0.1:1234\", 0, 0, 0)" }) + StopAfter);
    EXPECT_TRUE(live().tmrReadIPStream->isActive());
    EXPECT_EQ(Session.ClipOverLive, 0);
    EXPECT_EQ(Live.StreamLost, 0);
}

TEST_F(TimedAds, ClipStartHidesTheOverlaysOnlyForASpotAd)
{
    goLive("09:29:59.500", {});
    live().cadmost2_MovieStarted();
    EXPECT_EQ(Session.ClipOverLive, 1);
    EXPECT_TRUE(overlayCalls.isEmpty());
    // The kind alone makes the difference: the same call hid nothing before it was set.
    Live.LiveClipKind = "ADVT";
    live().cadmost2_MovieStarted();
    EXPECT_EQ(overlayCalls, QStringList({ "HideCONTROLS" }));
    // The score panel's "Live" ends a clip over live through the link.
    Links::call(&LiveLink::cadmost2_MovieOver);
    EXPECT_EQ(Session.ClipOverLive, 0);
}
