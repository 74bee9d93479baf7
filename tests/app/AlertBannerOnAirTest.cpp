// The alert banner over the operator window, as the program's start-up
// installs the watch, on the real player.
#include "ProgramFixture.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "monitor/AlertBanner.h"
#include "playlist/frmMovieData.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

namespace {

// With the default thresholds but a short one for black, for this test alone.
class AlertBannerOnAir : public ProgramFixture {
protected:
    AlertBannerOnAir() { Settings.alerts = { 20, 1.5, 15, -60, 15, 5, {}, {} }; }
    ~AlertBannerOnAir() override { Settings.alerts = {}; }
};

}

// A clip that decodes to black puts the banner on the operator window once
// the threshold has passed, without taking its clicks; the banner goes when
// the next clip brings a picture, once it has told the end.
TEST_F(AlertBannerOnAir, ABlackClipPutsTheBannerUpUntilTheNextClip)
{
    ASSERT_TRUE(makeClip(drives.drive('C') + "/Media/Movies/Night.mp4", { "color=c=black:size=320x240:rate=25", 5 }));
    PlaylistEntry black = place({ "After.mp4", 4 });
    black.File = "Night.mp4";
    black.Duration = 5;
    black.To = 5;
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\PlayList.Ref"), { black, place({ "After.mp4", 4 }) });
    operatorWindow().SHOWPLAYLIST();
    startPlay();
    const auto banner = [&] { return AlertBanner::of(&operatorWindow()); };
    ASSERT_TRUE(serveUntil([&] { return banner() && banner()->isVisible(); }, 8000));
    EXPECT_TRUE(banner()->text().startsWith("ALERT: BLACK since ")) << banner()->text().toStdString();
    EXPECT_TRUE(banner()->text().endsWith(" - Night")) << banner()->text().toStdString();
    // Across the window up to its "Alerts" button, which stays at hand.
    EXPECT_EQ(banner()->x(), 0);
    EXPECT_EQ(banner()->width(), operatorWindow().cmdAlerts->x() - 4);
    EXPECT_TRUE(banner()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The next clip's picture ends it: the banner says so with its length, then goes.
    EXPECT_TRUE(serveUntil([&] { return banner()->text().startsWith("Ended: black picture, "); }, 8000))
        << banner()->text().toStdString();
    banner()->tmrEnded_Timer();
    EXPECT_FALSE(banner()->isVisible());
    stop();
}
