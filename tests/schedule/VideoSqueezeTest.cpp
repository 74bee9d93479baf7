// The squeeze-back: its rectangles, the animation over output frames, the
// banner on its layer, the hidden overlays, the interval cycle and the button.
#include "schedule/VideoSqueeze.h"

#include "ScheduleFixture.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/SqueezeAnimation.h"
#include "schedule/SqueezeSequence.h"
#include "schedule/VerticalSchedule.h"
#include "schedule/BannerPreload.h"
#include "support/LinkFakes.h"
#include "support/LoggedLines.h"
#include "support/LyingPicture.h"

#include <QTemporaryDir>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTimer>

namespace {

// Drives the squeeze-back against a recording player: the video shrinks to a smaller rectangle, a
// banner fills the space beside it, and overlays in the way go off until the video is full again.
// The fakes for scrolls, news and overlays write into one shared list, so the order of calls
// across these links can be checked as a single sequence. Time is stepped by hand: the tests call
// the timer handlers and the animation's frame() themselves, one call per second or per output
// frame. The rectangle sequence, the animation and the banner decoding also have tests of their
// own that need no output window.
struct RecordingBand : FakeScrollBandLink {
    QStringList& calls;
    explicit RecordingBand(QStringList& calls)
        : calls(calls)
    {
    }
    void HideScrollsOnly() override { calls << "hide scrolls"; }
    void ShowScrollsOnly() override { calls << "show scrolls"; }
};

// Breaking news on air and the news lines, as the squeeze sees them.
struct RecordingNews : FakeNewsLink {
    QStringList& calls;
    // The list is held by reference, so it must outlive the fake. The fixture sees to this by
    // resetting the links in TearDown, before its own members go.
    explicit RecordingNews(QStringList& calls)
        : calls(calls)
    {
    }
    void HideInfoLinesOnly() override { calls << "hide lines"; }
    // Breaking news counts as on air throughout, so the squeeze has something to hide and to bring
    // back.
    int BreakingNewsOnAir() override { return 1; }
    void ShowBreakingNews(int) override { calls << "show breaking news"; }
};

// The weather box on air, the logos and the time box.
struct RecordingOverlays : FakeOverlaysLink {
    QStringList& calls;
    QWidget weather;
    bool weatherOn = true;
    explicit RecordingOverlays(QStringList& calls)
        : calls(calls)
    {
    }
    QWidget* WeatherBoxOnAir() override { return weatherOn ? &weather : nullptr; }
    // The key is a toggle: one press too many would turn the weather back on during the squeeze,
    // and the list would show it.
    void KeyForWeatherPressed() override
    {
        weatherOn = !weatherOn;
        calls << (weatherOn ? "weather on" : "weather off");
    }
    void HideChannelLogozForAds() override { calls << "hide logos"; }
    void EnableLogos() override { calls << "logos"; }
    void HideTimeBoxNow() override { calls << "hide time box"; }
    void ShowTimeBoxNow() override { calls << "show time box"; }
};

// Builds a real output window around a recording player, with three banners in the folder and the
// squeeze target in the settings.
class VideoSqueezeTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        App.ScaleX = App.ScaleY = 1;
        App.EditionNewsPro = 1;
        App.VideoFrameWidth = 1920;
        App.VideoFrameHeight = 1080;
        App.OutputWidth = 1920;
        App.OutputHeight = 1080;
        // The video keeps 1440 x 810 at the right, still 16:9, which leaves a column of 480 pixels
        // at the left. The banners below are 480 x 1080 to fill it.
        Settings.scroll.VVLEFT = 480;
        Settings.scroll.VVWIDTH = 1440;
        Settings.scroll.VVHEIGHT = 810;
        QDir(drives.drive('C')).mkpath("Pellior3/verticalads");
        // The files are created out of alphabetical order, so the a, b, c turn checked by the
        // cycle test can't come from the order of creation.
        for (const char* name : { "b.bmp", "a.bmp", "c.jpg" }) {
            QImage banner(480, 1080, QImage::Format_RGB32);
            banner.fill(Qt::red);
            // The third character picks the format: 'b' in "b.bmp" gives BMP, 'j' in "c.jpg" gives
            // JPG.
            banner.save(local(QString("Pellior3/verticalads/") + name), name[2] == 'b' ? "BMP" : "JPG");
        }
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        Links::install<ScrollBandLink>(std::make_unique<RecordingBand>(overlays));
        auto* player = new CadmerDouble;
        // The window takes ownership of the player in the next step; this plain pointer is valid
        // only until the window is reset.
        output = player;
        window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        window->Form_Load();
        // Discards the calls made while the form loaded, so that the tests count their own.
        player->takeCalls();
    }
    void TearDown() override
    {
        // The window goes first, while the links and the drives it was built on are still there. A
        // test may have reset it already, which does no harm.
        window.reset();
        ScheduleTest::TearDown();
        Links::resetAll();
    }

    // Looked up through the installed schedule and not through the window, so it can still be used
    // after the window has gone.
    VideoSqueeze& squeeze() { return ScheduleOnAir::installed()->squeeze(); }
    int bannerLayer() const { return overlayLayerTable().layer(overlayLayerTable().VerticalBanner); }
    // The calls of the player whose name starts with `name`.
    QStringList calls(const QString& name) const
    {
        QStringList found;
        for (const QString& call : output->calls())
            if (call.startsWith(name)) found << call;
        return found;
    }
    // Steps the animation to its end without waiting for its timer; returns at once when none is
    // running.
    void runAnimation()
    {
        while (squeeze().animation.running())
            squeeze().animation.frame();
    }

    QStringList overlays;
    CadmerDouble* output = nullptr;
    std::unique_ptr<frmPlay> window;
};

// Written as x, y, width, height, so "480,0,1440,810" has its right edge at 1920.
QString rect(const QRect& r)
{
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}

TEST(SqueezeSequenceTest, WalksFromTheFullFrameToTheTargetAndBack)
{
    const SqueezeSequence hd = SqueezeSequence::squeeze(1920, 1080, QRect(480, 0, 1440, 810), 0.5);
    ASSERT_EQ(hd.passes(), 99);
    // The expected rectangles lie 2, 3 and 4 percent of the way to the target. For the first, 480
    // * 0.02 = 9.6 rounds to 10 and 1080 - 270 * 0.02 = 1074.6 rounds to 1075.
    EXPECT_EQ(rect(hd.at(0)), "10,0,1910,1075");
    EXPECT_EQ(rect(hd.at(1)), "14,0,1906,1072");
    EXPECT_EQ(rect(hd.at(2)), "19,0,1901,1069");
    EXPECT_EQ(rect(hd.at(98)), "480,0,1440,810");
    // The way back starts from the last rectangle reached and takes as many passes, ending on
    // exactly the full frame.
    const SqueezeSequence back = SqueezeSequence::unsqueeze(hd.at(98), hd.sizes());
    ASSERT_EQ(back.passes(), 99);
    EXPECT_EQ(rect(back.at(98)), "0,0,1920,1080");

    // A tiny step gives 122501 passes, and the last one must still hit the target exactly, with no
    // rounding error built up on the way.
    const SqueezeSequence sd = SqueezeSequence::squeeze(720, 576, QRect(100, 20, 600, 450), 0.0004);
    ASSERT_EQ(sd.passes(), 122501);
    EXPECT_EQ(rect(sd.at(0)), "2,0,718,573");
    EXPECT_EQ(rect(sd.at(122500)), "100,20,600,450");
}

TEST(SqueezeAnimationTest, SendsTheLastRectangleDueEachFrameAndFinishesAtTheEnd)
{
    struct Case {
        // The two steps give very different numbers of passes but the same number of calls, since
        // the animation is bound to output frames and not to passes.
        double step;
        int calls;
    } cases[] = { { 0.5, 99 }, { 0.0004, 99 } };
    for (const Case& c : cases) {
        CadmerDouble player;
        SqueezeAnimation animation;
        const SqueezeSequence sequence = SqueezeSequence::squeeze(720, 576, QRect(100, 20, 600, 450), c.step);
        bool done = false;
        animation.start(player, sequence, [&] { done = true; });
        EXPECT_TRUE(animation.tmrFrame->isActive());
        animation.frame();
        // The first frame is due its share of the passes, passes divided by Frames and rounded up,
        // and sends the last of them; the - 1 turns that count into an index. The replace matches
        // the player's way of writing arguments, with a space after the comma.
        EXPECT_EQ(player.calls().last(),
            "SetVideoRect("
                + QString(rect(sequence.at(int((qint64(sequence.passes()) + SqueezeAnimation::Frames - 1)
                                               / SqueezeAnimation::Frames)
                              - 1)))
                      .replace(",", ", ")
                + ")");
        while (animation.running())
            animation.frame();
        EXPECT_TRUE(done);
        // With 122501 passes most rectangles are skipped: a frame sends one call, not one for each
        // pass it covers.
        EXPECT_EQ(player.calls().size(), c.calls) << c.step;
        EXPECT_EQ(player.calls().last(), "SetVideoRect(100, 20, 600, 450)");
    }
    // Ended early: straight to the last rectangle.
    CadmerDouble player;
    SqueezeAnimation animation;
    animation.start(player, SqueezeSequence::squeeze(720, 576, QRect(100, 20, 600, 450), 0.5));
    animation.frame();
    animation.finish();
    // One call came from frame() and one from finish(), which skips the rectangles in between.
    EXPECT_EQ(player.calls().size(), 2);
    EXPECT_EQ(player.calls().last(), "SetVideoRect(100, 20, 600, 450)");
    EXPECT_FALSE(animation.tmrFrame->isActive());
}

TEST_F(VideoSqueezeTest, ContractFadesTheBannerInThenSqueezesAndExpandRestores)
{
    squeeze().ContractVideo();
    // No banner was asked for, so the turn begins with the first name in the folder.
    EXPECT_EQ(squeeze().CurrentBanner, "a.bmp");
    EXPECT_EQ(squeeze().VideoSqueezed, 1);
    EXPECT_EQ(overlays, QStringList({ "hide scrolls" }));
    // The banner is up before the first smaller rectangle: the video never shrinks onto black.
    EXPECT_TRUE(calls("SetVideoRect").isEmpty());
    EXPECT_TRUE(squeeze().animation.running());
    runAnimation();
    const QStringList fades = calls("SetPictureLayer");
    // The opacity is the third argument from the end and climbs from 0 to 250 in tens, which makes
    // 26 pictures. The whole fade runs inside ContractVideo; the shrinking is left to the
    // animation.
    ASSERT_EQ(fades.size(), 26);
    EXPECT_TRUE(fades.first().endsWith(", 0, 0, 0, 0, 0, 0)"));
    EXPECT_TRUE(fades.last().endsWith(", 0, 0, 0, 250, 0, 0)"));
    EXPECT_TRUE(output->calls().contains(QString("SetChromaKey(%1, 255, 1)").arg(bannerLayer())));
    // The banner window itself is put on the layer once, not at each step of the fade.
    EXPECT_EQ(calls("SetWindowLayer").size(), 1);
    EXPECT_EQ(calls("SetVideoRect").last(), "SetVideoRect(480, 0, 1440, 810)");
    EXPECT_TRUE(squeeze().tmrSWFVA->isActive());

    // Clears the record, so the counts below belong to the expansion alone.
    output->takeCalls();
    squeeze().ExpandVideo();
    EXPECT_EQ(squeeze().VideoSqueezed, 0);
    EXPECT_FALSE(squeeze().tmrSWFVA->isActive());
    const QStringList outs = calls("SetPictureLayer");
    // Fading out runs from 255 down to 5 in tens, again 26 pictures; the last bit to 0 is done by
    // SetLayerAlpha.
    ASSERT_EQ(outs.size(), 26);
    EXPECT_TRUE(outs.first().endsWith(", 0, 0, 0, 255, 0, 0)"));
    EXPECT_TRUE(outs.last().endsWith(", 0, 0, 0, 5, 0, 0)"));
    EXPECT_TRUE(output->calls().contains(QString("SetLayerAlpha(%1, 0)").arg(bannerLayer())));
    runAnimation();
    EXPECT_EQ(calls("SetVideoRect").size(), 99);
    EXPECT_EQ(calls("SetVideoRect").last(), "SetVideoRect(0, 0, 1920, 1080)");
    EXPECT_EQ(overlays, QStringList({ "hide scrolls", "show scrolls" }));
}

TEST_F(VideoSqueezeTest, ExpandDuringTheSqueezeEndsItAtItsLastRectangleFirst)
{
    squeeze().ContractVideo();
    squeeze().animation.frame();
    squeeze().ExpandVideo();
    const QStringList rects = calls("SetVideoRect");
    ASSERT_GE(rects.size(), 2);
    // The first rectangle came from the single frame above. The second is the jump to the
    // squeeze's end, so the way back starts from a known place.
    EXPECT_EQ(rects[1], "SetVideoRect(480, 0, 1440, 810)");
    // Both fades run in full: 26 pictures in and 26 out.
    EXPECT_EQ(calls("SetPictureLayer").size(), 52);
}

TEST_F(VideoSqueezeTest, CycleShowsTheBannersInTurnAtItsSeconds)
{
    Settings.scroll.CompressInterval = 60;
    Settings.scroll.CompressDuration = 5;
    QStringList squeezedAt, shown;
    for (int second = 1; second <= 200; ++second) {
        const int before = squeeze().VideoSqueezed;
        squeeze().tmrBannerAds_Timer();
        // Finishes the movement within the same second, so no squeeze is still running when the
        // next second is counted.
        runAnimation();
        if (squeeze().VideoSqueezed != before)
            squeezedAt << QString("%1%2").arg(squeeze().VideoSqueezed ? "+" : "-").arg(second);
        if (squeeze().VideoSqueezed && !before) shown << squeeze().CurrentBanner;
    }
    // The interval counts from the end of the previous squeeze: it begins at 60, ends at 65, and
    // the next begins at 65 + 60 = 125.
    EXPECT_EQ(squeezedAt, QStringList({ "+60", "-65", "+125", "-130", "+190", "-195" }));
    EXPECT_EQ(shown, QStringList({ "a.bmp", "b.bmp", "c.jpg" }));
}

TEST_F(VideoSqueezeTest, ButtonCaptionsAndItsRefusals)
{
    squeeze().cmdCompressVideo_Click();
    EXPECT_EQ(squeeze().CompressCaption, "Expand");
    EXPECT_EQ(squeeze().VideoSqueezed, 1);
    squeeze().cmdCompressVideo_Click();
    EXPECT_EQ(squeeze().CompressCaption, "Compress");
    EXPECT_EQ(squeeze().VideoSqueezed, 0);

    window->queue().PLAYINGFILLER = true; // fillers, not squeezed for them
    squeeze().cmdCompressVideo_Click();
    EXPECT_EQ(squeeze().CompressCaption, "Expand");
    EXPECT_EQ(squeeze().VideoSqueezed, 0);

    // The filler flag is still set here, so the message also shows that a spot ad is refused even
    // while that flag is on.
    window->queue().PLAYINGSPOTADSCURRENTLY = true;
    squeeze().cmdCompressVideo_Click();
    EXPECT_EQ(squeeze().CompressCaption, "Expand");
    EXPECT_EQ(MessageSink::shown().last(), "Cannot Compress Video when a \r\nFull Screen Ad is Playing....");
}

TEST_F(VideoSqueezeTest, SpotAdUndoAndUnloadEndTheSqueeze)
{
    squeeze().ContractVideo();
    squeeze().animation.frame();
    // Forgets the fade-in, so a picture found below could only come from the undo.
    output->takeCalls();
    Links::call(&ScheduleLink::undoSqueeze);
    EXPECT_EQ(squeeze().VideoSqueezed, 0);
    // Unlike ExpandVideo, the undo doesn't play the way back: the animation stops at once and the
    // layer is hidden without a fade.
    EXPECT_FALSE(squeeze().animation.running());
    EXPECT_TRUE(calls("SetPictureLayer").isEmpty()); // no banner after the ad has begun
    EXPECT_EQ(calls("SetLayerAlpha").last(), QString("SetLayerAlpha(%1, 0)").arg(bannerLayer()));

    squeeze().ContractVideoScheduled("b.bmp", 30);
    EXPECT_EQ(squeeze().CurrentBanner, "b.bmp");
    EXPECT_TRUE(squeeze().tmrTBVertAdsDur->isActive());
    window.reset();
    // The timers must stop with the window, as a later tick would reach for a player that no
    // longer exists.
    EXPECT_FALSE(squeeze().tmrTBVertAdsDur->isActive());
    EXPECT_FALSE(squeeze().animation.running());
    // Nothing is checked after these two calls; they only have to return with the window gone.
    squeeze().tmrSWFVA_Timer();
    squeeze().ExpandVideo();
}

TEST_F(VideoSqueezeTest, ScheduledSqueezeEndsAfterItsSecondsAndRefusesStrayNames)
{
    // A name that leads out of the banner folder is refused before anything changes, so the state
    // stays at 0.
    squeeze().ContractVideoScheduled("..\\secret.bmp", 30);
    EXPECT_EQ(squeeze().VideoSqueezed, 0);
    squeeze().ContractVideoScheduled("c.jpg", 3);
    runAnimation();
    // Of the 3 seconds, two ticks leave the video squeezed and the third expands it and stops the
    // timer.
    for (int second = 1; second <= 2; ++second)
        squeeze().tmrTBVertAdsDur_Timer();
    EXPECT_EQ(squeeze().VideoSqueezed, 1);
    squeeze().tmrTBVertAdsDur_Timer();
    EXPECT_EQ(squeeze().VideoSqueezed, 0);
    EXPECT_FALSE(squeeze().tmrTBVertAdsDur->isActive());
}

TEST_F(VideoSqueezeTest, MinuteCheckStartsTheFirstDueEntryAndCatchesUpAMissedMinute)
{
    // Two entries share 09:05, and the first one in the file wins; the second isn't queued up for
    // later.
    VerticalScheduleFile::write(
        { { "09:05", "b.bmp", 30, "" }, { "09:05", "c.jpg", 30, "" }, { "09:07", "c.jpg", 30, "" } });
    VerticalScheduleCheck check;
    const QDate day(2026, 12, 17);
    const auto at = [&](int h, int m, int s) { return QDateTime(day, QTime(h, m, s)); };
    EXPECT_TRUE(check.tick(at(9, 4, 59), squeeze()));
    EXPECT_EQ(squeeze().VideoSqueezed, 0);
    EXPECT_TRUE(check.tick(at(9, 5, 0), squeeze()));
    EXPECT_EQ(squeeze().CurrentBanner, "b.bmp");
    // Back to the full frame, so that a second start within the same minute would show as a new
    // squeeze.
    squeeze().ExpandVideo();
    runAnimation();
    check.tick(at(9, 5, 1), squeeze());
    EXPECT_EQ(squeeze().VideoSqueezed, 0); // once only
    check.tick(at(9, 6, 59), squeeze());
    check.tick(at(9, 7, 2), squeeze()); // 09:07:00 was never seen
    EXPECT_EQ(squeeze().VideoSqueezed, 1);
    EXPECT_EQ(squeeze().CurrentBanner, "c.jpg");

    VerticalScheduleFile::write({});
    EXPECT_TRUE(check.tick(at(9, 7, 30), squeeze())); // no minute begins: nothing read
    // A new minute makes the check read the file, and with no entries left it answers false.
    EXPECT_FALSE(check.tick(at(9, 8, 0), squeeze()));
}

TEST_F(VideoSqueezeTest, OverlaysThatCollideWithTheBannerAreHiddenAndComeBack)
{
    // The scroll recorder from the set-up stays in place, so three links now report into one list.
    Links::install<NewsLink>(std::make_unique<RecordingNews>(overlays));
    Links::install<OverlaysLink>(std::make_unique<RecordingOverlays>(overlays));
    squeeze().ContractVideo();
    // The time box is hidden twice, at the start and again after the logos; the list pins this
    // order as it stands.
    EXPECT_EQ(overlays,
        QStringList({ "hide time box", "hide lines", "hide scrolls", "weather off", "hide logos", "hide time box" }));
    // The breaking-news graphic is hidden through the opacity of its layer and not through the
    // news link, so it leaves no entry in the list.
    const int breaking = overlayLayerTable().layer(overlayLayerTable().BreakingNewsGraphic);
    EXPECT_TRUE(output->calls().contains(QString("SetLayerAlpha(%1, 0)").arg(breaking)));
    runAnimation();
    EXPECT_EQ(overlays.size(), 6);
    overlays.clear();
    squeeze().ExpandVideo();
    runAnimation();
    // The way back has an order of its own, with breaking news last.
    EXPECT_EQ(overlays,
        QStringList({ "weather on", "show scrolls", "logos", "show time box", "show breaking news" }));
}

// A banner whose header claims 60000 x 60000 pixels is refused unread, ahead
// or at the press, and named in the log once: the box shows its background.
TEST(BannerPreloadTest, ABannerWithALyingHeaderIsNamedOnceAndLeftOut)
{
    QTemporaryDir dir;
    const QByteArray png = lyingPng();
    const QString path = dir.filePath("lying.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    // Must exist before the first decoding, or the line it is meant to count would be missed.
    const LoggedLines log;
    BannerPreload preload;
    preload.prepare(path, QSize(40, 30), Qt::blue);
    preload.wait();
    const BannerPicture ahead = preload.take(path, QSize(40, 30), Qt::blue);
    // A fresh object with nothing prepared has to look at the file at the press, which covers the
    // other way in.
    const BannerPicture now = BannerPreload().take(path, QSize(40, 30), Qt::blue);
    for (const BannerPicture& picture : { ahead, now }) {
        EXPECT_TRUE(picture.banner.isNull());
        EXPECT_EQ(picture.box.pixelColor(10, 10), QColor(Qt::blue));
    }
    // Two separate objects met the file and still there is one line, so the memory of what was
    // named isn't kept in a single object.
    EXPECT_EQ(log.with(path).size(), 1) << log.all().join('\n').toStdString();
    // Qt logs "Rejecting image" when a picture exceeds its allocation limit. None may appear, as
    // the header is to be refused before Qt tries to decode.
    EXPECT_TRUE(log.with("Rejecting").isEmpty()) << log.all().join('\n').toStdString();
}

TEST_F(VideoSqueezeTest, PressShowsTheBannerDecodedAheadAsTheBoxShowsIt)
{
    // Saves a banner of another colour over `name`, keeping or moving its time.
    const auto replace = [this](const char* name, Qt::GlobalColor colour, bool keepTime) {
        const QString path = local(QString("Pellior3/verticalads/") + name);
        const QDateTime modified = QFileInfo(path).lastModified();
        QImage banner(480, 1080, QImage::Format_RGB32);
        banner.fill(colour);
        ASSERT_TRUE(banner.save(path, "BMP"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Saving stamps the file with the current time, so the old time has to be set back by
        // hand. Moving it a full 60 seconds makes the change plain even where file times are
        // coarse.
        file.setFileTime(modified.addSecs(keepTime ? 0 : 60), QFileDevice::FileModificationTime);
    };
    const auto shown = [this] { return output->layer(bannerLayer())->picture; };

    // The ticks run as follows: 1 decodes ahead, 2 squeezes, 3 expands, 4 waits, 5 squeezes again.
    Settings.scroll.CompressInterval = 2;
    Settings.scroll.CompressDuration = 1;
    squeeze().tmrBannerAds_Timer(); // one second before the squeeze: a.bmp is decoded ahead
    // The decoding must be over before the file is replaced, or it might pick up the blue picture
    // and the check would prove nothing.
    squeeze().upcomingBanner.wait();
    // Changed on disk without a new time: only the picture decoded ahead is still red.
    replace("a.bmp", Qt::blue, true);
    squeeze().tmrBannerAds_Timer();
    ASSERT_EQ(squeeze().CurrentBanner, "a.bmp");
    EXPECT_EQ(shown().pixelColor(10, 10), QColor(Qt::red)) << "the press decoded the banner again";
    // The picture is the banner box as its window shows it: the window pushed after it is the same.
    EXPECT_EQ(shown(), window->picbanner->grab().toImage());
    runAnimation();
    squeeze().tmrBannerAds_Timer(); // expanded
    runAnimation();

    // b.bmp was decoded ahead at the squeeze; saved again since, the press decodes it anew.
    squeeze().tmrBannerAds_Timer();
    squeeze().upcomingBanner.wait();
    replace("b.bmp", Qt::green, false);
    squeeze().tmrBannerAds_Timer();
    ASSERT_EQ(squeeze().CurrentBanner, "b.bmp");
    // The file's time has moved on, so the red picture decoded ahead no longer counts. BMP keeps
    // colours exactly, which is why the pixel can be compared for equality.
    EXPECT_EQ(shown().pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(shown(), window->picbanner->grab().toImage());
}
