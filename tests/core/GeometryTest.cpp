#include "core/AppGlobals.h"
#include "core/OutputGeometry.h"

#include <gtest/gtest.h>

TEST(Geometry, WidthTablePerEdition)
{
    using K = Edition::Kind;
    struct Case {
        K kind;
        qint16 read;
        qint16 width;
        int outW, outH;
        double frameW, frameH;
    };
    const Case cases[] = {
        { K::News, 0, 720, 720, 576, 720, 576 }, // no Resolution.ini
        { K::News, 1920, 720, 720, 576, 720, 576 }, // the news edition never runs at 1920
        { K::News, 1280, 720, 720, 576, 720, 576 }, { K::News, 800, 800, 800, 600, 720, 576 },
        { K::News, 1024, 1024, 1024, 768, 720, 576 }, { K::NewsPro, 0, 1280, 1280, 720, 1280, 720 },
        { K::NewsPro, 1920, 1920, 1920, 1080, 1920, 1080 }, { K::HD, 720, 720, 720, 576, 720, 576 },
        { K::HD, 800, 800, 800, 600, 0, 0 }, // frame left unset
        { K::Video, 1024, 720, 720, 576, 720, 576 }, { K::Video2, 1920, 720, 720, 576, 720, 576 },
        { K::Live, 1920, 1920, 1920, 1080, 720, 576 }, { K::Sports, 1280, 1280, 1280, 720, 720, 576 },
        { K::Game, 1920, 720, 720, 576, 720, 576 },
        { K::Radio, 999, 999, 0, 0, 720, 576 }, // outside the table: scales stay 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.read);
        AppGlobals g;
        Geometry::fromWidth(g, c.kind, c.read);
        EXPECT_EQ(g.Resolution, c.width);
        EXPECT_EQ(g.OutputWidth, c.outW);
        EXPECT_EQ(g.OutputHeight, c.outH);
        EXPECT_EQ(g.VideoFrameWidth, c.frameW);
        EXPECT_EQ(g.VideoFrameHeight, c.frameH);
    }
}

TEST(Geometry, ResolutionTextTakesItsFirstFourCharacters)
{
    EXPECT_EQ(Geometry::widthOfText("1280x720"), 1280);
    EXPECT_EQ(Geometry::widthOfText("19201"), 1920);
    EXPECT_EQ(Geometry::widthOfText("abc"), 0);
}

TEST(Geometry, MediaPatternAndDataFolder)
{
    EXPECT_EQ(Geometry::mediaFilePattern(Edition::Kind::Radio), "*.WAV;*.MP3");
    const QString video = Geometry::mediaFilePattern(Edition::Kind::News);
    EXPECT_EQ(video.count(u';'), 15);
    EXPECT_TRUE(video.startsWith("*.DAT;*.MPG;"));
    EXPECT_TRUE(video.endsWith(";*.MOV;*.MTS"));

    EXPECT_EQ(Geometry::dataFolder(Edition::choose("Pellior3"), "D", "/opt/p"), "D:\\Pellior3");
    EXPECT_EQ(Geometry::dataFolder(Edition::choose("Fenlow2"), "D", "/opt/p"), "/opt/p");
    EXPECT_EQ(Geometry::dataFolder(Edition::choose("nothing"), "D", "/opt/p"), "");
}
