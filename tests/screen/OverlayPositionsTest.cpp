// SavePositions and the text rule, without the window.
#include "screen/OverlayPositions.h"

#include "ScreenFixture.h"

namespace {

class OverlayPositionsTest : public ScreenFixture {
protected:
    // Distinct labels: top "<box>1", left "<box>2", sizes 0.
    static PositionLabels numbered()
    {
        PositionLabels labels;
        for (int i = 0; i < PositionBox::Count; ++i) {
            labels.top[i] = QString::number(i * 10 + 1);
            labels.left[i] = QString::number(i * 10 + 2);
        }
        return labels;
    }
};

}

TEST_F(OverlayPositionsTest, ThirtySevenKeysAcrossBothFilesInOrderWithTheirFields)
{
    PositionLabels labels = numbered();
    labels.top[PositionBox::Clock] = "853.3333";
    labels.top[PositionBox::Captions] = "562.5";
    labels.top[PositionBox::Logo1] = "0012";
    labels.top[PositionBox::Watermark] = "0045.50";
    labels.top[PositionBox::Scala] = "480.5";
    labels.left[PositionBox::BackIn] = "-3.5";
    Settings.playout.DebugVersion = 1;
    CurrentIniPath = "C:\\Pellior3\\chlogo.ini";

    EXPECT_EQ(OverlayPositions::SavePositions(labels), "");
    EXPECT_EQ(lines("pelr.ini"),
        (QStringList { "[General]", "CLOCKTOP=853.3333", "CLOCKLEFT=12", "WEATHERTOP=21", "WEATHERLEFT=22",
            "BNEWSTOP=31", "BNEWSLEFT=32", "CAPTIONTOP=562.5", "CAPTIONLEFT=82", "MOVIETOP=91",
            "MOVIELEFT=92", "MOVIEWIDTH=800", "MOVIEHEIGHT=600", "WLIVETOP=111", "WLIVELEFT=112",
            "WLIVEHEIGHT=120", "WLIVEWIDTH=160", "SCORETOP=121", "SCORELEFT=122", "ComingTOP=131",
            "ComingLEFT=132", "NowBGTop=171", "NowBGLeft=172", "BackinBGTop=191", "BackinBGLeft=-3.5",
            "PollBoxTop=141", "PollBoxleft=142", "SCALATOP=480.5" }));
    EXPECT_EQ(lines("chlogo.ini"),
        (QStringList { "[General]", "LogoTop1=0012", "LogoLeft1=42", "LogoTop2=51", "LogoLeft2=52",
            "LogoTop3=61", "LogoLeft3=62", "LogoTop4=71", "LogoLeft4=72", "LogoTop5=45.5",
            "LogoLeft5=152" }));
    EXPECT_EQ(lines("playLogs/DEBUG.txt"), QStringList { "SP-1-SP" });
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");

    EXPECT_EQ(labels.movieWidth, "800") << "a size that reads 0 is corrected on the screen too";
    EXPECT_EQ(labels.pipHeight, "120");
    const PositionSettings& p = Settings.positions;
    EXPECT_EQ(p.CLOCKTOP, 853);
    EXPECT_EQ(p.CAPTIONTOP, 562) << "halves go to even";
    EXPECT_EQ(p.BackinBGLeft, -4);
    EXPECT_EQ(p.SCALATOP, 480.5);
    EXPECT_EQ(p.MOVIEWIDTH, 800);
    EXPECT_EQ(p.WLIVEWIDTH, 160);
    EXPECT_EQ(Settings.logos.LogoTop1, 12);
    EXPECT_EQ(Settings.logos.LogoTop5, 46);

    // Loaded back, the screen shows whole numbers and SCALATOP's fraction.
    const PositionLabels shown = OverlayPositions::storedLabels();
    EXPECT_EQ(shown.top[PositionBox::Clock], "853");
    EXPECT_EQ(shown.top[PositionBox::Scala], "480.5");
    EXPECT_EQ(shown.left[PositionBox::Scala], "0") << "Scala has no left";
    EXPECT_EQ(shown.top[PositionBox::NowBoxText], "0");
    EXPECT_EQ(shown.pipWidth, "160");
}

TEST_F(OverlayPositionsTest, APositionBeyondItsFieldSavesNothingAndAFileThatCannotBeWrittenStopsTheSave)
{
    PositionLabels labels = numbered();
    labels.top[PositionBox::Clock] = "40000";
    EXPECT_EQ(OverlayPositions::SavePositions(labels), "The position 40000 of Clock is out of range");
    EXPECT_FALSE(QFile::exists(data("pelr.ini")));
    EXPECT_FALSE(QFile::exists(data("chlogo.ini")));

    labels.top[PositionBox::Clock] = "40";
    QDir().mkpath(data("chlogo.ini"));
    Settings.playout.DebugVersion = 1;
    Settings.logos.LogoTop1 = 7;
    EXPECT_EQ(OverlayPositions::SavePositions(labels),
        "The settings were not saved: the file C:\\Pellior3\\chlogo.ini cannot be written.");
    EXPECT_EQ(Settings.logos.LogoTop1, 7) << "no field takes a value its file never got";
    EXPECT_FALSE(QFile::exists(data("playLogs/DEBUG.txt")));
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}

TEST_F(OverlayPositionsTest, LabelTextsAreSinglePrecisionNumbers)
{
    EXPECT_EQ(OverlayPositions::labelText(2 * (1280.0f / 720.0f * 240)), "853.3333");
    EXPECT_EQ(OverlayPositions::labelText(2 * (1280.0f / 720.0f * 240 + 2)), "857.3333");
    EXPECT_EQ(OverlayPositions::labelText(604), "604");
    EXPECT_EQ(OverlayPositions::labelText(-4), "-4");
    EXPECT_EQ(OverlayPositions::number(" 12.5px"), 12.5);
    EXPECT_EQ(OverlayPositions::number("none"), 0);
}
