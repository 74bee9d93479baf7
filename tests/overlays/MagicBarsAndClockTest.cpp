// The magic bars and the clock box through their link calls, on the recording player.
#include "LogosFixture.h"
#include "engine/OverlaysLink.h"
#include "overlays/MagicBars.h"
#include "overlays/TimeBox.h"
#include "render/FlashMovie.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

namespace {

using MagicBarsAndClockTest = LogosFixture;

// Empties the player's whole record and keeps, in call order, the calls whose first argument is
// one of the layers. The leading bracket and trailing comma tie the number to that place, so 12
// matches neither layer 120 nor a coordinate of 12. Calls on other layers are lost too, so each
// step must be checked before the next one is made.
QStringList calls(CadmerDouble* player, std::initializer_list<int> layers)
{
    QStringList picked;
    for (const QString& call : player->takeCalls())
        for (int layer : layers)
            if (call.contains('(' + QString::number(layer) + ',')) picked << call;
    return picked;
}

// Pins the mapping from stored positions to pixel rows. A stored 0 is the top row, and a stored
// 175 on a 1080-row output gives 1080, the first row below the picture, so that bar is out of
// sight.
TEST(MagicBarRows, FollowTheStoredPositions)
{
    EXPECT_EQ(MagicBars::upperBarTop(30), 128);
    EXPECT_EQ(MagicBars::upperBarTop(0), 0);
    EXPECT_EQ(MagicBars::lowerBarTop(150, 576), 494);
    EXPECT_EQ(MagicBars::lowerBarTop(175, 1080), 1080);
}

// The bars go up in two phases: the show sets still pictures, and the first timer tick hands the
// layers over to the live bar windows. Only the upper skin is written, so the lower bar also
// covers the case of a missing file.
TEST_F(MagicBarsAndClockTest, BarsGoUpSizedPushedAndComeDown)
{
    TempDrives::writeFile(data("skins/starsu.swf"), swf(100, 20, 1));
    App.VideoFrameWidth = 720;
    App.VideoFrameHeight = 576;
    Settings.playout.MagicBar1Top = 30;
    Settings.playout.MagicBar2Top = 150;
    Links::call(&OverlaysLink::showMagicBarsNow);
    // The tops 128 and 494 are the rows checked above for stored 30 and 150 at 576 rows. The lower
    // bar is 180 high and so runs past the bottom edge, 494 + 180 being 674.
    EXPECT_EQ(calls(cadmer, { 12, 13 }),
        (QStringList { "SetPictureLayer(12, Picture(720x180), 0, 128, -1, 255, 0, 0)",
            "SetPictureLayer(13, Picture(720x180), 0, 494, -1, 255, 0, 0)" }));
    MagicBars* bars = MagicBars::of(window.get());
    EXPECT_EQ(Links::call(&OverlaysLink::MagicBarsAreShowing), 1);
    EXPECT_TRUE(bars->shockMagicU->Movie().endsWith("starsu.swf"));
    EXPECT_TRUE(bars->shockMagicD->Movie().isEmpty()); // a missing skin is a black band
    ASSERT_TRUE(bars->tmrMagicBarSWF->isActive());
    // The tick is called directly, so the test does not depend on the timer's interval.
    bars->tmrMagicBarSWF_Timer();
    EXPECT_EQ(calls(cadmer, { 12, 13 }),
        (QStringList { "SetWindowLayer(12, picMagicBar)", "SetWindowLayer(13, picMagicBar2)" }));

    Links::call(&OverlaysLink::HideMagicBars);
    // Hiding sets a picture of opacity 0 on each layer, which takes the place of the window put
    // there by the tick. The tops are now 0 and 400, not the stored positions.
    EXPECT_EQ(calls(cadmer, { 12, 13 }),
        (QStringList { "SetPictureLayer(12, Picture(720x180), 0, 0, -1, 0, 0, 0)",
            "SetPictureLayer(13, Picture(720x180), 0, 400, -1, 0, 0, 0)" }));
    // A timer still running would bind the bar windows to the hidden layers again at its next
    // tick.
    EXPECT_FALSE(bars->tmrMagicBarSWF->isActive());
    EXPECT_EQ(Links::call(&OverlaysLink::MagicBarsAreShowing), 0);
}

// The show asks ShowTimeBox but the hide does not, so a box that is up can still be taken down
// after the setting was turned off.
TEST_F(MagicBarsAndClockTest, ClockBoxShowsOnlyWhenWantedAndAlwaysHides)
{
    Settings.positions.CLOCKLEFT = 600;
    Settings.positions.CLOCKTOP = 30;
    Settings.playout.ShowTimeBox = 0;
    Links::call(&OverlaysLink::ShowTimeBoxNow);
    EXPECT_TRUE(calls(cadmer, { 37 }).isEmpty());
    Settings.playout.ShowTimeBox = 1;
    Links::call(&OverlaysLink::ShowTimeBoxNow);
    QStringList made = calls(cadmer, { 37 });
    ASSERT_EQ(made.size(), 1);
    // Only the arguments behind the picture are compared: left 600, top 30 and opacity 255. The
    // size of the box is left to the next test.
    EXPECT_TRUE(made[0].endsWith(", 600, 30, 0, 255, 0, 0)")) << made[0].toStdString();
    TimeBox* box = TimeBox::of(window.get());
    ASSERT_TRUE(box->tmrDeckLinkShockTime->isActive());
    box->tmrDeckLinkShockTime_Timer();
    EXPECT_EQ(calls(cadmer, { 37 }), QStringList { "SetWindowLayer(37, PicShockwaveTimeBox)" });
    // Turned off before the hide on purpose; a hide that asked the setting would leave the box on
    // air.
    Settings.playout.ShowTimeBox = 0;
    Links::call(&OverlaysLink::HideTimeBoxNow);
    made = calls(cadmer, { 37 });
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].endsWith(", 0, 0, 0, 0, 0, 0)"));
    EXPECT_FALSE(box->tmrDeckLinkShockTime->isActive());
}

// On a 720 x 576 output the clock box the window loads, at its scaled design
// size, is put on air as light words over the box's black, which the layer
// keys out, as large as the box lets them be.
TEST_F(MagicBarsAndClockTest, ClockBoxIsLegibleOnAPalOutput)
{
    // The old window goes first, then the scales are set, because the new window takes its sizes
    // from them while it loads. The old recording player belonged to the old window, hence the new
    // one in cadmer.
    window.reset();
    App.ScaleX = 0.9;
    App.ScaleY = 0.96;
    Settings.playout.ShowTimeBox = 1;
    auto* player = new CadmerDouble;
    cadmer = player;
    window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    window->Form_Load();
    Links::call(&OverlaysLink::ShowTimeBoxNow);
    const QImage box = window->PicShockwaveTimeBox->grab().toImage();
    const QString pictures = qEnvironmentVariable("PELLIOR_SCREENSHOTS", QStringLiteral("screenshots"));
    QDir().mkpath(pictures);
    // The picture is kept for a person to look at; the checks below use the image in memory and do
    // not depend on the save.
    box.save(pictures + QStringLiteral("/clock-box-720x576.png"));
    // The words' height: the tallest band of rows with light pixels in them.
    int black = 0, band = 0, tallest = 0;
    for (int y = 0; y < box.height(); ++y) {
        bool lit = false;
        for (int x = 0; x < box.width(); ++x) {
            // Greys from 8 to 200, such as the smoothed edges of letters, count neither as
            // keyed-out black nor as lit.
            const int grey = qGray(box.pixel(x, y));
            black += grey < 8;
            lit |= grey > 200;
        }
        // A dark row starts the count again: rows lit, lit, dark, lit give bands of 1, 2, 0, 1 and
        // a tallest of 2.
        band = lit ? band + 1 : 0;
        tallest = std::max(tallest, band);
    }
    EXPECT_GT(black, box.width() * box.height() / 2) << "the box is not keyed out around its words";
    // A 108 x 22 box, the size of the clock movie in the end-to-end test, scaled by 0.9 and 0.96
    // is 97.2 x 21.12, in whole pixels 97 x 21.
    EXPECT_EQ(box.size(), QSize(97, 21));
    EXPECT_GE(tallest, 8) << "the words are " << tallest << " pixels high";
}

TEST_F(MagicBarsAndClockTest, ClockTextsAreEnglishWhateverTheLocale)
{
    const QLocale before;
    // German is the default only during the tick and is put back before the checks, so that later
    // tests do not inherit it. A text made with the default locale could then show a month such as
    // Okt, which the pattern refuses.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window->Timer4_Timer();
    QLocale::setDefault(before);
    // The hour runs from 01 to 12 with its leading zero, so neither 00:15 nor 9:05 AM would pass.
    const QRegularExpression time("^(0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)$");
    const QRegularExpression date("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-3][0-9]$");
    EXPECT_TRUE(time.match(window->ShockwaveTimeBox->GetVariable("txttime")).hasMatch());
    EXPECT_TRUE(date.match(window->ShockwaveTimeBox->GetVariable("txtDate")).hasMatch());
}

}
