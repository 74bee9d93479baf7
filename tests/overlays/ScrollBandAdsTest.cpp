// Each kind of ad on the recording player: its layer calls and the moment it
// hands over to its text or to the next ad.
#include "BandFixture.h"
#include "overlays/StripAdTextPicture.h"
#include "render/AnimatedGif.h"
#include "render/BandText.h"
#include "render/FlashMovie.h"
#include "render/FlcPlayer.h"
#include "support/LoggedLines.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int Key = 1048592; // RGB(16, 0, 16)

// One red pixel.
const QByteArray OnePixelGif = QByteArray::fromHex("474946383961010001008000"
                                                   "00ff0000000000"
                                                   "2c00000000010001000002024401003b");

class ScrollBandAds : public BandFixture {
protected:
    ScrollBandAds()
    {
        band->SetUpScrollBand();
        cadmer->takeCalls();
    }
    // The text roll of an ad with the fixture's layout: 400 + 2 x 720 wide, at y 450 + 10.
    static QString textRoll(int x = 0, int step = -2)
    {
        return QString("SetPictureLayer(24, Picture(1840x50), %1, 460, 1048592, 250, %2, 0)")
            .arg(x)
            .arg(step);
    }
    void play() { band->OpenScriptFile(); }

    // `name` as a Flash ad of the group and as the graphic of the text ad after
    // it: both are left out, each named in the log once, and the text rolls alone.
    void expectFlashLeftOut(const QString& name, const QByteArray& adMovie, const QByteArray& graphic)
    {
        TempDrives::writeFile(data("ads/" + name), adMovie);
        TempDrives::writeFile(data("images/" + name), graphic);
        addToGroup(name);
        addTextAd("a.ad", "Buy", name);
        addToGroup("a.ad");
        const LoggedLines log;
        play();
        EXPECT_EQ(loggedAds(), QStringList({ "a.ad" }));
        EXPECT_FALSE(band->tmrForENDswfUCN->isActive());
        EXPECT_FALSE(band->tmrForSWFBanners->isActive());
        EXPECT_EQ(layerCalls(24).last(), textRoll());
        band->PUSH2NEXTSCROLL();
        band->PUSH2NEXTSCROLL();
        EXPECT_EQ(log.with(ad(name)).size(), 1) << log.all().join('\n').toStdString();
        EXPECT_EQ(log.with("C:\\Pellior3\\images\\" + name).size(), 1);
    }
};

}

TEST_F(ScrollBandAds, APictureGraphicShowsForItsSecondsThenItsTextRolls)
{
    struct Case {
        qint16 seconds;
        int interval;
    };
    for (const Case c : { Case { 0, 1000 }, Case { 5, 5000 }, Case { 40, 40000 } }) {
        files->groups.clear();
        writePicture("images/logo.jpg");
        addTextAd("a.ad", "Buy now", "logo.jpg", c.seconds);
        addToGroup("a.ad");
        play();
        EXPECT_EQ(layerCalls(25).last(), "SetPictureLayer(25, Picture(100x40), 0, 450, 1048592, 250, 0, 0)");
        EXPECT_TRUE(band->timer1playad->isActive());
        EXPECT_EQ(band->timer1playad->interval(), c.interval) << c.seconds;
        band->timer1playad_Timer();
        EXPECT_EQ(layerCalls(24), QStringList({ textRoll() })) << c.seconds;
    }
}

TEST_F(ScrollBandAds, BlackIsTheGraphicsKeyWhenSet)
{
    Settings.scroll.MakeBlackGraphicsTransparent = 1;
    writePicture("images/logo.bmp", QSize(30, 20));
    addTextAd("a.ad", "Buy", "logo.bmp").Layout.StripLeft = 140;
    addToGroup("a.ad");
    play();
    EXPECT_EQ(layerCalls(25).last(), "SetPictureLayer(25, Picture(30x20), 140, 450, 0, 250, 0, 0)");
}

TEST_F(ScrollBandAds, ASwfGraphicHandsOverTenFramesBeforeItsEnd)
{
    for (const quint8 dontLoop : { 0, 1 }) {
        Settings.scroll.DontLoopSWF = dontLoop;
        files->groups.clear();
        TempDrives::writeFile(data("images/bar.swf"), swf(720, 60, 100));
        addTextAd("a.ad", "Buy", "bar.swf");
        addToGroup("a.ad");
        play();
        FlashMovie* movie = window->shockwaveDecklink;
        EXPECT_TRUE(movie->Playing());
        EXPECT_EQ(band->FlashTotalFrames, 100);
        EXPECT_TRUE(band->tmrScrollGraphicswf->isActive());
        EXPECT_FALSE(band->timer1playad->isActive()); // the movie's end is watched instead
        cadmer->takeCalls();
        band->tmrScrollGraphicswf_Timer();
        EXPECT_EQ(cadmer->takeCalls(), QStringList({ "SetWindowLayer(25, picDeckLinkGraphic)" }));
        movie->StopPlay();
        movie->GotoFrame(89);
        movie->Play();
        band->tmrForSWFBanners_Timer();
        EXPECT_TRUE(layerCalls(24).isEmpty());
        movie->GotoFrame(90);
        band->tmrForSWFBanners_Timer();
        EXPECT_EQ(layerCalls(24), QStringList({ textRoll() }));
        EXPECT_FALSE(band->tmrForSWFBanners->isActive());
        EXPECT_EQ(movie->Playing(), dontLoop == 0) << int(dontLoop);
    }
}

TEST_F(ScrollBandAds, AGifGraphicSendsEachFrameWithItsOwnKey)
{
    TempDrives::writeFile(data("images/spin.gif"), OnePixelGif);
    addTextAd("a.ad", "Buy", "spin.gif");
    addToGroup("a.ad");
    play();
    EXPECT_TRUE(window->AniGIF1[4]->Playing());
    EXPECT_TRUE(layerCalls(25).contains("SetPictureLayer(25, Picture(1x1), 0, 450, 13026246, 250, 0, 0)"));
    emit window->AniGIF1[4]->FrameChanged(1);
    EXPECT_EQ(
        layerCalls(25), QStringList({ "SetPictureLayer(25, Picture(1x1), 0, 450, 13026246, 250, 0, 0)" }));
}

TEST_F(ScrollBandAds, APngBannerPlaysOnceWithoutTextAndLoopsUnderItsText)
{
    writePicture("images/seq/f001.png");
    const QString frame = "C:\\Pellior3\\images\\seq\\f001.png";
    addTextAd("quiet.ad", {}, frame);
    addToGroup("quiet.ad");
    addTextAd("talk.ad", "Buy", frame);
    addToGroup("talk.ad");
    play();
    EXPECT_TRUE(layerCalls(25).contains(
        "SetSequenceLayer(25, \"C:\\Pellior3\\images\\seq\\*.PNG\", 0, 450, -1, 250, 0)"));
    emit cadmer->SequenceEnded(25);
    EXPECT_EQ(loggedAds(), QStringList({ "quiet.ad", "talk.ad" }));
    const QStringList calls = cadmer->takeCalls();
    EXPECT_TRUE(
        calls.contains("SetSequenceLayer(25, \"C:\\Pellior3\\images\\seq\\*.PNG\", 0, 450, -1, 250, 1)"));
    EXPECT_TRUE(calls.contains(textRoll()));
}

TEST_F(ScrollBandAds, FlashAdsArePlacedByTheBannerSettingsAndEndTenFramesEarly)
{
    struct Case {
        qint32 swf640, width;
        int x;
        QString picture;
    };
    for (const Case& c :
        { Case { 0, 720, 0, "720x100" }, Case { 0, 520, 100, "520x100" }, Case { 1, 720, 40, "640x100" } }) {
        Settings.scroll.swf640 = c.swf640;
        Settings.scroll.SWFBANNERWIDTH = c.width;
        band->SetUpScrollBand();
        files->groups.clear();
        TempDrives::writeFile(data("ads/promo.swf"), swf(640, 480, 50));
        addToGroup("promo.swf");
        addTextAd("a.ad");
        addToGroup("a.ad");
        cadmer->takeCalls();
        play();
        const QStringList calls = cadmer->takeCalls();
        EXPECT_TRUE(calls.contains(
            QString("SetPictureLayer(25, Picture(%1), %2, 450, -1, 255, 0, 0)").arg(c.picture).arg(c.x)))
            << calls.join('\n').toStdString();
        EXPECT_TRUE(calls.contains(
            QString("SetPictureLayer(24, Picture(%1), 0, 0, 1048592, 0, 0, 0)").arg(c.picture)));
        EXPECT_TRUE(band->tmrShockUCN->isActive());
        window->ShockUCN->GotoFrame(39);
        band->tmrForENDswfUCN_Timer();
        EXPECT_EQ(loggedAds().last(), "promo.swf");
        window->ShockUCN->GotoFrame(40);
        band->tmrForENDswfUCN_Timer();
        EXPECT_EQ(loggedAds().last(), "a.ad") << c.x;
        EXPECT_FALSE(band->tmrShockUCN->isActive());
    }
}

TEST_F(ScrollBandAds, AnFlcAdPlaysInTheOutputWindowAndReachesTheComposedFrame)
{
    TempDrives::writeFile(data("ads/intro.flc"), "not an animation");
    addToGroup("intro.flc");
    addTextAd("a.ad");
    addToGroup("a.ad");
    play();
    EXPECT_FALSE(window->picFLCContainer->isHidden());
    EXPECT_EQ(window->MasFLCPlayer1->Run(), 1);
    cadmer->takeCalls();
    band->tmrFLCPush_Timer();
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ "SetWindowLayer(25, picFLCContainer)" }));

    // Its end during a break starts no next ad; otherwise the next one follows.
    band->ScrollStopRequest = -1;
    band->MasFLCPlayer1_End();
    EXPECT_TRUE(window->picFLCContainer->isHidden());
    EXPECT_EQ(loggedAds(), QStringList({ "intro.flc" }));
    band->ScrollStopRequest = 0;
    band->MasFLCPlayer1_End();
    EXPECT_EQ(loggedAds(), QStringList({ "intro.flc", "a.ad" }));
}

TEST_F(ScrollBandAds, AGraphicThatFailsToLoadLeavesTheTextOrTheGraphicsTime)
{
    TempDrives::writeFile(data("images/broken.jpg"), "not a picture");
    addTextAd("a.ad", "Buy", "broken.jpg", 7);
    addToGroup("a.ad");
    addTextAd("b.ad", {}, "broken.jpg", 7);
    addToGroup("b.ad");
    addTextAd("c.ad");
    addToGroup("c.ad");
    play();
    EXPECT_EQ(layerCalls(24), QStringList({ textRoll() }));
    emit cadmer->LayerPassEnded(24);
    // Without text the band moves on when the graphic's seconds are over, not at once.
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad" }));
    EXPECT_TRUE(band->timer1playad->isActive());
    EXPECT_EQ(band->timer1playad->interval(), 7000);
    band->timer1playad_Timer();
    EXPECT_EQ(loggedAds(), QStringList({ "a.ad", "b.ad", "c.ad" }));
}

TEST_F(ScrollBandAds, AnAdWithoutTextFilesRollsNothingOfTheAdBefore)
{
    writePicture("images/logo.jpg");
    addTextAd("a.ad", "Buy now");
    addToGroup("a.ad");
    addTextAd("b.ad", {}, "logo.jpg", 3);
    addToGroup("b.ad");
    play();
    emit cadmer->LayerPassEnded(24);
    EXPECT_EQ(band->AdHasNoText, 1);
    EXPECT_TRUE(band->RichTextBox2().isEmpty());
    layerCalls(24);
    band->timer1playad_Timer();
    // A slow machine can let the band's own timer start a further ad: the first three are read.
    EXPECT_EQ(loggedAds().mid(0, 3), QStringList({ "a.ad", "b.ad", "a.ad" }));
}

TEST_F(ScrollBandAds, AnAdWithNeitherGraphicNorTextIsSkipped)
{
    addTextAd("blank.ad", {});
    addToGroup("blank.ad");
    writeRtf("none.mt", "None");
    addTextAd("none.ad", {});
    addToGroup("none.ad");
    addTextAd("a.ad");
    addToGroup("a.ad");
    play();
    // The first ad on air is the playable one (a slow machine's timer may start it again).
    const QStringList logged = loggedAds();
    EXPECT_EQ(logged.value(0), "a.ad");
    EXPECT_EQ(logged.count("a.ad"), logged.size());
}

TEST_F(ScrollBandAds, LayoutValuesAndTheirDefaults)
{
    struct Case {
        int speed, stripTop, height, alpha;
        QString roll;
    };
    const Case cases[] = {
        { 0, 450, 50, 250, "SetPictureLayer(24, Picture(1840x50), 0, 460, 1048592, 250, -2, 0)" },
        { 15, 0, 0, 0, "SetPictureLayer(24, Picture(1840x50), 0, 330, 1048592, 255, -2, 0)" },
        { 5, 300, 80, 100, "SetPictureLayer(24, Picture(1840x80), 0, 310, 1048592, 100, -5, 0)" },
        { -3, 450, 50, 250, "SetPictureLayer(24, Picture(1840x50), -1120, 460, 1048592, 250, 3, 0)" },
    };
    for (const Case& c : cases) {
        files->groups.clear();
        StripAdFileView& view = addTextAd("a.ad");
        view.Layout.ScrollSpeed = c.speed;
        view.Layout.StripTop = c.stripTop;
        view.Layout.TextBoxHeight = c.height;
        view.Layout.TextAlpha = c.alpha;
        addToGroup("a.ad");
        play();
        // A slow machine can let the band's own timer roll the ad again: the first roll is the one read.
        EXPECT_EQ(layerCalls(24).value(0), c.roll) << c.speed;
    }
}

TEST_F(ScrollBandAds, TheTextPictureIsTheEndPointAndTwoFramesWideWithTheTextAfterTheFirstFrame)
{
    addTextAd("a.ad", "WWWWWWWW").EndPoint = 0;
    addToGroup("a.ad");
    play();
    const QImage& picture = band->picRTFPicture;
    EXPECT_EQ(picture.size(), QSize(16838 + 2 * 720, 50));
    const QRgb background = qRgb(16, 0, 16);
    int first = -1;
    for (int x = 0; x < picture.width() && first < 0; ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != background) {
                first = x;
                break;
            }
    EXPECT_GE(first, 720);
    EXPECT_LT(first, 740);
    EXPECT_EQ(band->lblEndPoint, "16838");
}

TEST_F(ScrollBandAds, AOneLineAdIsDrawnInItsLayoutsFont)
{
    StripAdFileView& view = addTextAd("one.ad", {});
    view.Layout.UtfFlag = true;
    view.Layout.UtfBold = true;
    view.Layout.UtfColour = 255;
    TempDrives::writeFile(data("ads/one.MT.UTF"), "Sale today\r\n");
    writeRtf("one.mt", "None"); // a rich text the builder left: the layout says one line
    addToGroup("one.ad");
    play();
    EXPECT_EQ(band->RichTextBox2().toPlainText(), "Sale today");
    QTextCursor cursor(&band->RichTextBox2());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList({ "Arial" }));
    EXPECT_EQ(format.fontPointSize(), 10);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(layerCalls(24).size(), 1);
}

TEST_F(ScrollBandAds, AJpgStripRollsInPlaceOfTextAndAMissingOneLeavesTheText)
{
    writePicture("ads/strip.jpg", QSize(900, 30));
    StripAdFileView& view = addTextAd("a.ad", {});
    view.Layout.JpgStripFile = "strip.jpg";
    view.HeaderTextTop = 12;
    addToGroup("a.ad");
    StripAdFileView& lost = addTextAd("b.ad", "Buy now");
    lost.Layout.JpgStripFile = "lost.jpg";
    addToGroup("b.ad");
    play();
    EXPECT_EQ(layerCalls(24).value(0), "SetPictureLayer(24, Picture(900x30), 0, 462, 1048592, 250, -2, 0)");
    emit cadmer->LayerPassEnded(24);
    EXPECT_EQ(layerCalls(24).last(), textRoll());
}

TEST_F(ScrollBandAds, RefreshOnALoadedOutputWindowChangesNothingOnAir)
{
    addTextAd("a.ad");
    addToGroup("a.ad");
    play();
    cadmer->takeCalls();
    frmPlay::OutputWindowLoaded = 1;
    band->RTXSCROOOOLPART2();
    frmPlay::OutputWindowLoaded = 0;
    EXPECT_TRUE(cadmer->calls().isEmpty());
}

// A Flash ad or graphic whose header claims 65,535 frames would hold the band
// for most of an hour: it is reported once with its path and the band plays
// the ads after it.
TEST_F(ScrollBandAds, AFlashMovieClaimingAPassLongerThanAnyAdIsLeftOut)
{
    expectFlashLeftOut("endless.swf", swf(640, 480, 65535), swf(720, 60, 65535));
}

// A Flash ad or graphic whose header claims 65,535 frames at 255 a second in
// 80 bytes holds no such movie: it is damaged, reported once, and the band
// goes on with the next ad (or the ad's text).
TEST_F(ScrollBandAds, AFlashMovieClaimingMoreFramesThanItHoldsIsLeftOut)
{
    const QByteArray lying = swf(640, 480, 65535, 255, 28);
    ASSERT_LE(lying.size(), 80);
    expectFlashLeftOut("lying.swf", lying, lying);
}

// A strip ad's text longer than the band shows is cut to what it shows, and
// logged once; the text picture stays within its bounds whatever the end point.
TEST_F(ScrollBandAds, ALongTextIsCutToWhatTheBandShows)
{
    QString words;
    while (words.size() < 256 * 1024)
        words += "Fresh bread and cakes daily at the corner bakery. ";
    addTextAd("a.ad", words).EndPoint = -1e300;
    addToGroup("a.ad");
    const LoggedLines log;
    play();
    EXPECT_EQ(band->RichTextBox2().characterCount(), BandText::MostCharacters + 1);
    EXPECT_EQ(log.with(ad("a.mt")).size(), 1) << log.all().join('\n').toStdString();
    EXPECT_LE(qint64(band->picRTFPicture.width()) * band->picRTFPicture.height(),
        qint64(StripAdTextPicture::MostPixels));
}
