// What is set to hide for breaks (logo 1 and the watermark here) is off the
// composed output for the whole of a break, whichever way the break's ads
// go on air: a spot ad of the queue, both ads of a timed break over live.
// The refresh at every media start and the watermark's show at every entry
// start leave it off; the next programme brings it back. Logo 2, not set to
// hide for breaks, stays on air throughout. The whole program on the real
// player, in real time.
#include "ProgramFixture.h"

#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "live/LiveOutput.h"
#include "media/CadmerDevices.h"
#include "media/CadmerPlayer.h"
#include "playlist/frmMovieData.h"
#include "support/FramePixels.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <climits>

namespace {

const QRect Logo1(20, 20, 40, 30);
const QRect Logo2(100, 20, 40, 30);
const QRect Watermark(600, 20, 40, 30);
constexpr int Shown = 1000; // of the 1200 pixels of each box

// What the frames of a stretch of air showed of each box: the most pixels of
// the two that hide for breaks, the fewest of the one that does not; and how
// far the entry on air had played by the last of them.
struct Sampled {
    int frames = 0;
    double playedTo = 0;
    int logo1 = 0;
    int watermark = 0;
    int logo2 = INT_MAX;
    void add(const QImage& frame)
    {
        ++frames;
        logo1 = std::max(logo1, pixelsLike(frame, Logo1, Qt::red));
        watermark = std::max(watermark, pixelsLike(frame, Watermark, Qt::blue));
        logo2 = std::min(logo2, pixelsLike(frame, Logo2, Qt::green));
    }
};

class BreaksOnAir : public ProgramFixture {
protected:
    BreaksOnAir()
    {
        box("red.bmp", Qt::red);
        box("green.bmp", Qt::green);
        box("blue.bmp", Qt::blue);
        LogoSettings& s = Settings.logos;
        s.ShowLogo1 = s.ShowLogo2 = s.ShowLogo5 = 1;
        s.LogoName1 = "red.bmp";
        s.LogoName2 = "green.bmp";
        s.LogoName5 = "blue.bmp";
        s.LogoLeft1 = Logo1.x();
        s.LogoLeft2 = Logo2.x();
        s.LogoLeft5 = Watermark.x();
        s.LogoTop1 = s.LogoTop2 = s.LogoTop5 = Logo1.y();
        s.LogoTrans1 = s.LogoTrans2 = 255;
        s.WMARKTRANS = 255;
        s.SEETHRUCOLOR5 = 1; // white keyed out: the blue stays
        s.LogoHide1ForBreaks = 1;
        s.LogoHide2ForBreaks = 0;
        s.LogoHide5ForBreaks = 1;
        // Input 1: a dark stand-in camera, so that live has a picture of its own.
        CadmerDevices::setTable(0, { { "Studio", "av://lavfi:color=c=0x202020:size=320x240:rate=25" } });
        CadmerDevices::setTable(1, {});
        Settings.live.InCardNo = 0;
        Settings.live.InWidth = 320;
        Settings.live.InHeight = 240;
    }
    ~BreaksOnAir() override { CadmerDevices::clearTables(); }

    void box(const QString& file, const QColor& colour)
    {
        QImage picture(Logo1.size(), QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(data(file), "BMP"));
    }

    bool allShown()
    {
        const QImage shown = frame();
        return pixelsLike(shown, Logo1, Qt::red) > Shown && pixelsLike(shown, Logo2, Qt::green) > Shown
            && pixelsLike(shown, Watermark, Qt::blue) > Shown;
    }

    bool onAir(const QString& file) const { return player().MediaInfo().startsWith(file); }

    // Every frame while `lasts` holds (at most `ms`), and the first of them kept as a picture.
    Sampled sampleWhile(const std::function<bool()>& lasts, const QString& picture, int ms = 15000)
    {
        Sampled sampled;
        serveUntil(
            [&] {
                if (!lasts()) return true;
                const QImage shown = frame();
                if (sampled.frames == 0) keep(shown, picture);
                sampled.add(shown);
                sampled.playedTo = player().Position();
                return false;
            },
            ms);
        return sampled;
    }

    static void keep(const QImage& shown, const QString& name)
    {
        const QString folder = qEnvironmentVariable("PELLIOR_SCREENSHOTS", QStringLiteral("screenshots"));
        QDir().mkpath(folder);
        shown.save(folder + '/' + name + ".png");
    }
};

}

TEST_F(BreaksOnAir, ASpotAdOfTheQueueHidesThemUntilTheNextProgramme)
{
    const QString ad = "C:\\Media\\Ads\\Spot.mp4";
    queue({ { "Alpha.mp4", 3 }, { "Spot.mp4", 3, true }, { "Beta.mp4", 4 } });
    startPlay();
    ASSERT_TRUE(serveUntil([&] { return allShown(); }, 5000)) << "not all on air during the movie";

    ASSERT_TRUE(serveUntil([&] { return onAir(ad); }, 8000));
    const Sampled spot = sampleWhile([&] { return onAir(ad); }, "break-spot-ad");
    EXPECT_GT(spot.frames, 2);
    EXPECT_GT(spot.playedTo, 1.5) << "the spot ad did not play to its end";
    EXPECT_EQ(spot.logo1, 0) << "logo 1 on air during the spot ad";
    EXPECT_EQ(spot.watermark, 0) << "the watermark on air during the spot ad";
    EXPECT_GT(spot.logo2, Shown) << "logo 2 left the air with the break";

    ASSERT_TRUE(onAir("C:\\Media\\Movies\\Beta.mp4"));
    EXPECT_TRUE(serveUntil([&] { return allShown(); }, 3000)) << "not all back with the next movie";
    stop();
}

TEST_F(BreaksOnAir, BothAdsOfATimedBreakOverLiveHideThemUntilLiveIsBack)
{
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    operatorWindow().cmdStartLive_Click();
    reshowOverlays();
    ASSERT_TRUE(serveUntil([&] { return allShown(); }, 5000)) << "not all on air during live";
    LiveOutput* live = LiveOutput::current();
    ASSERT_NE(live, nullptr);
    place({ "First.mp4", 3, true });
    place({ "Second.mp4", 3, true });
    PlaylistFile::write("C:\\Pellior3\\LiveAdList.ref", {});

    live->lstAds4Live << "First.mp4"
                      << "Second.mp4";
    live->tmrAds4Live_Timer();
    ASSERT_EQ(live->LiveAdBreakActive(), 1);
    live->tmrJustAsecBeforeIstartAds_Timer();
    const QString second = "C:\\Media\\Ads\\Second.mp4";
    const auto inBreak = [&] { return live->LiveAdBreakActive() == 1; };
    const Sampled first = sampleWhile([&] { return inBreak() && !onAir(second); }, "break-live-first-ad");
    const Sampled next = sampleWhile(inBreak, "break-live-second-ad");
    for (const Sampled& ad : { first, next }) {
        EXPECT_GT(ad.frames, 2);
        EXPECT_GT(ad.playedTo, 1.5) << "a timed ad did not play to its end";
        EXPECT_EQ(ad.logo1, 0) << "logo 1 on air during a timed ad";
        EXPECT_EQ(ad.watermark, 0) << "the watermark on air during a timed ad";
        EXPECT_GT(ad.logo2, Shown) << "logo 2 left the air with the break";
    }

    EXPECT_TRUE(serveUntil([&] { return allShown(); }, 5000)) << "not all back with live";
    stop();
}
