// The scroll band playing ad files as the ad builder writes them, through the
// reader the ads library installs.
#include "ads/AdGroupFile.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "overlays/BandFixture.h"
#include "support/StripAdLayout.h"

namespace {

class BandPlaysAdFiles : public BandFixture {
protected:
    BandPlaysAdFiles()
    {
        registerAdsAtStartUp();
        files = nullptr;
    }

    // A strip ad as the builder saves it: layout at strip top 400, text 50 high.
    void saveAd(const QString& name, const QList<AdGraphicRow>& graphics, double endPoint)
    {
        const QString layout = stripAdLayout([](AdLayoutString::Controls& c) {
            c.Label5 = "20";
            c.lblAlphaG = c.lblAlphaT = "200";
        });
        StripAdFile::write(ad(name), AdRecord { 20, layout, endPoint, 0, 1048592 }, graphics);
    }
};

}

TEST_F(BandPlaysAdFiles, ATextAdThenAPictureAdFromTheGroupFile)
{
    saveAd("Text.ad", {}, -300);
    writeRtf("Text.mt", "Fresh bread daily");
    writePicture("images/shop.jpg", QSize(160, 60));
    saveAd("Picture.ad", { { 0, "shop.jpg", 0, 4 } }, 1);
    writeRtf("Picture.mt", "None");
    AdGroupEntry text;
    text.AdFile = "Text.ad";
    text.FromDate = "01-Jan-2026";
    text.ToDate = "31-Dec-2026";
    AdGroupEntry picture = text;
    picture.AdFile = "Picture.ad";
    AdGroupFile::write(group(), { text, picture });

    band->OpenScriptFile();
    EXPECT_EQ(layerCalls(24),
        QStringList({ "SetPictureLayer(24, Picture(1740x50), 0, 420, 1048592, 200, -3, 0)" }));
    emit cadmer->LayerPassEnded(24);
    EXPECT_EQ(layerCalls(25).last(), "SetPictureLayer(25, Picture(160x60), 0, 400, 1048592, 200, 0, 0)");
    EXPECT_EQ(band->timer1playad->interval(), 4000);
    band->timer1playad_Timer(); // no text: the band moves on
    EXPECT_EQ(loggedAds(), QStringList({ "Text.ad", "Picture.ad", "Text.ad" }));
}
