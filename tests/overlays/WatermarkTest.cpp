// The watermark on layer 14: load, key colour, fade-out and what a missing file keeps.
#include "LogosFixture.h"
#include "engine/OverlaysLink.h"
#include "support/LoggedLines.h"
#include "support/LyingPicture.h"


namespace {

class WatermarkTest : public LogosFixture {
protected:
    WatermarkTest()
    {
        writePicture("mark.bmp", QSize(30, 20));
        LogoSettings& s = Settings.logos;
        s.ShowLogo5 = 1;
        s.LogoName5 = "mark.bmp";
        s.LogoLeft5 = 600;
        s.LogoTop5 = 40;
        s.WMARKTRANS = 50;
    }
};

TEST_F(WatermarkTest, ShowKeysOutWhiteOrBlack)
{
    const QList<std::pair<int, int>> keys = { { 0, 0 }, { 1, 0xFFFFFF }, { 2, 0xFFFFFF } };
    for (const auto& [seeThrough, key] : keys) {
        Settings.logos.SEETHRUCOLOR5 = quint8(seeThrough);
        Links::call(&OverlaysLink::ShowWaterMark, QString());
        EXPECT_EQ(logoCalls(),
            QStringList { QString("SetPictureLayer(14, Picture(30x20), 600, 40, %1, 50, 0, 0)").arg(key) });
    }
    EXPECT_EQ(Links::call(&OverlaysLink::WaterMarkPicture).size(), QSize(30, 20));
}

TEST_F(WatermarkTest, HideFadesEveryStepDownToZero)
{
    Links::call(&OverlaysLink::ShowWaterMark, QString());
    logoCalls();
    Links::call(&OverlaysLink::HideWaterMark);
    const QStringList calls = logoCalls();
    ASSERT_EQ(calls.size(), 51);
    EXPECT_EQ(calls.first(), "SetPictureLayer(14, Picture(30x20), 600, 40, 0, 50, 0, 0)");
    EXPECT_EQ(calls.last(), "SetPictureLayer(14, Picture(30x20), 600, 40, 0, 0, 0, 0)");
}

TEST_F(WatermarkTest, MissingFileKeepsThePictureAndOffShowsNothing)
{
    Links::call(&OverlaysLink::ShowWaterMark, QString());
    Settings.logos.LogoName5 = "gone.bmp";
    Links::call(&OverlaysLink::ShowWaterMark, QString());
    EXPECT_EQ(logoCalls().last(), "SetPictureLayer(14, Picture(30x20), 600, 40, 0, 50, 0, 0)");
    // A file handed by the caller replaces it.
    writePicture("other.bmp", QSize(8, 8));
    Links::call(&OverlaysLink::ShowWaterMark, QString("C:\\Pellior3\\other.bmp"));
    EXPECT_EQ(logoCalls(), QStringList { "SetPictureLayer(14, Picture(8x8), 600, 40, 0, 50, 0, 0)" });
    Settings.logos.ShowLogo5 = 0;
    Links::call(&OverlaysLink::ShowWaterMark, QString());
    EXPECT_TRUE(logoCalls().isEmpty());
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

// A PNG watermark whose header claims 60000 x 60000 pixels is refused unread,
// named in the log once however often it is shown, and the box keeps its picture.
TEST_F(WatermarkTest, APictureWithALyingHeaderIsNamedOnceAndKeepsThePicture)
{
    Links::call(&OverlaysLink::ShowWaterMark, QString());
    const QByteArray png = lyingPng();
    TempDrives::writeFile(data("lying.png"), png);
    Settings.logos.LogoName5 = "lying.png";
    const LoggedLines log;
    for (int show = 0; show < 3; ++show)
        Links::call(&OverlaysLink::ShowWaterMark, QString());
    EXPECT_EQ(logoCalls().last(), "SetPictureLayer(14, Picture(30x20), 600, 40, 0, 50, 0, 0)");
    EXPECT_EQ(log.with("C:\\Pellior3\\lying.png").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(log.with("Rejecting").isEmpty()) << log.all().join('\n').toStdString();
}

TEST_F(WatermarkTest, EnableLogosShowsItUnlessTakenOffForTheSession)
{
    logos->EnableLogos();
    EXPECT_TRUE(logoCalls().join(' ').contains("SetPictureLayer(14,"));
    logos->HideLogoForThisSession[4] = 1;
    logos->EnableLogos();
    EXPECT_FALSE(logoCalls().join(' ').contains("(14,"));
}

}
