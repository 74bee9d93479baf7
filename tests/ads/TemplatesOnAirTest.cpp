// A strip ad whose graphic is a Flash movie: the scroll band hands the
// movie's text template to its Flash box as it plays the ad.
#include "ads/AdGroupFile.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "ads/TemplateRecord.h"
#include "overlays/BandFixture.h"
#include "render/FlashMovie.h"
#include "support/StripAdLayout.h"

namespace {

// Plays a strip ad through the real scroll band to check what reaches the window's Flash box. The
// fixture registers the ads code, and playFlashAd puts the movie, the ad and its group on disk
// before the band opens its script. A test that wants a template must write it before that call.
class TemplatesOnAir : public BandFixture {
protected:
    TemplatesOnAir()
    {
        registerAdsAtStartUp();
        files = nullptr;
    }

    // Opening the script comes last, because by then the band needs the movie, the ad file and the
    // group entry naming it.
    void playFlashAd(const QString& movie)
    {
        const QString layout = stripAdLayout([](AdLayoutString::Controls& c) { c.lblAlphaG = c.lblAlphaT = "200"; });
        TempDrives::writeFile(data("images/" + movie), swf(720, 60, 50));
        StripAdFile::write(ad("Flash.ad"), AdRecord { 0, layout, 1, 0, 1048592 }, { { 0, movie, 0, 0 } });
        writeRtf("Flash.mt", "None");
        AdGroupEntry entry;
        entry.AdFile = "Flash.ad";
        entry.FromDate = "01-Jan-2026";
        entry.ToDate = "31-Dec-2026";
        AdGroupFile::write(group(), { entry });
        band->OpenScriptFile();
    }
};

}

TEST_F(TemplatesOnAir, TheFlashBoxGetsTheTemplateLines)
{
    QDir().mkpath(data("images/templates"));
    FlashTextTemplate tpl = FlashTextTemplate::empty();
    tpl.Lines[0] = " Open all night ";
    tpl.Lines[99] = "Last line";
    // Paired with the movie by base name: night.tpl serves night.swf. Lines[0] arrives as txtline1
    // and Lines[99] as txtline100.
    TemplateRecord::write("C:\\Pellior3\\images\\templates\\night.tpl", tpl);
    playFlashAd("night.swf");
    FlashMovie* box = window->shockwaveDecklink;
    EXPECT_TRUE(box->Movie().endsWith("/images/night.swf"));
    EXPECT_EQ(box->GetVariable("txtline1"), "Open all night");
    EXPECT_EQ(box->GetVariable("txtline100"), "Last line");
}

TEST_F(TemplatesOnAir, AMovieWithoutATemplateGetsNoLines)
{
    // Set before the ad plays, so finding it afterwards shows that nothing wrote over it.
    window->shockwaveDecklink->SetVariable("txtline1", "own text");
    playFlashAd("plain.swf");
    EXPECT_TRUE(window->shockwaveDecklink->Movie().endsWith("/images/plain.swf"));
    EXPECT_EQ(window->shockwaveDecklink->GetVariable("txtline1"), "own text");
}
