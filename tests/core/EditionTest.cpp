#include "core/Edition.h"

#include "core/AppGlobals.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* product;
    Edition::Kind kind;
    const char* folder; // folder text after the drive; "" in the program folder
    const char* ini;
    const char* display;
    const char* panel;
    const char* captionWord;
    bool showsUnit;
    int port;
};

AppGlobals flagsOf(const char* product)
{
    AppGlobals app;
    Edition::setFlags(app, Edition::choose(QString::fromLatin1(product)).kind);
    return app;
}

int flagCount(const AppGlobals& f)
{
    return f.EditionNews + f.EditionNewsPro + f.EditionMovie + f.EditionMoviePlus + f.EditionVideo
        + f.EditionVideo2 + f.EditionLive + f.EditionSports + f.EditionGame + f.EditionRequest
        + f.EditionStream + f.EditionHD + f.EditionInfo + f.EditionRadio;
}

}

TEST(Edition, EveryProductNameSelectsItsEdition)
{
    using K = Edition::Kind;
    const Row rows[] = {
        { "Ketterel3", K::Video, ":\\KETTEREL3", "kett.ini", "Ketterel", "Picture1", "Ketterel", false,
            8000 },
        { "Ketterel2", K::Video2, ":\\KETTEREL2", "kett.ini", "Ketterel", "Picture1", "Ketterel", false,
            8000 },
        { "LiveVorlaine3", K::Live, ":\\LiveVorlaine3", "lvorn.ini", "Live Vorlaine", "picJW",
            "Live Vorlaine", true, 8700 },
        { "Dravik2018", K::Sports, ":\\Dravik", "sports.ini", "Dravik", "picCscore", "Dravik", true, 8000 },
        { "Ostrand5", K::Movie, ":\\OST5", "ost.ini", "Ostrand 5", "Picture1", "Ostrand", true, 8000 },
        { "LottrelPlay", K::Game, ":\\Lottrel5", "lottrel.ini", "LottrelPlay 5", "Picture1", "LottrelPlay",
            false, 8000 },
        { "Ostrand5P", K::MoviePlus, ":\\OST5", "ost.ini", "Ostrand 5", "Picture1", "Ostrand Plus", false,
            8000 },
        { "Ostrand4", K::Movie, ":\\OST5", "ost.ini", "Ostrand 5", "Picture1", "Ostrand", true, 8000 },
        { "Pellior3", K::News, ":\\Pellior3", "pelr.ini", "Pellior 3", "picPelr", "Pellior", true, 8000 },
        { "Sablon3", K::Request, ":\\sbl3", "SBL3.ini", "", "picSBL", "Ostrand", true, 8000 },
        { "PelliorPro", K::NewsPro, ":\\PelliorPro", "pelr.ini", "Pellior Pro", "picPelrplus", "Pellior Pro",
            true, 8000 },
        { "Fenlow2", K::Stream, "", "wendle.ini", "Fenlow 2", "picWendle", "Fenlow", true, 8000 },
        { "Brivane3", K::HD, ":\\Brivane3", "brivane.ini", "Brivane 3", "picBrivane", "Brivane", true, 8000 },
        { "Quorrel5", K::Info, ":\\Quorrel5", "qorl.ini", "Quorrel 5", "picQuorrel", "Quorrel", true, 8000 },
        { "Tolvern2", K::Radio, ":\\Tolvern2", "tolv.ini", "Tolvern 2", "picTolvern", "Tolvern ", false,
            8000 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.product);
        const Edition::Profile p = Edition::choose(QString::fromLatin1(r.product));
        EXPECT_EQ(p.kind, r.kind);
        EXPECT_EQ(p.folderText, QString::fromLatin1(r.folder));
        EXPECT_EQ(p.dataInProgramFolder, r.kind == K::Stream);
        EXPECT_EQ(p.iniName, QString::fromLatin1(r.ini));
        EXPECT_EQ(p.displayName, QString::fromLatin1(r.display));
        EXPECT_EQ(p.panel, QString::fromLatin1(r.panel));
        EXPECT_EQ(p.captionWord, QString::fromLatin1(r.captionWord));
        EXPECT_EQ(p.captionShowsDisplayUnit, r.showsUnit);
        EXPECT_EQ(p.guardPort, r.port);
        // The movie-plus and older video builds set two flags, the rest one.
        const AppGlobals app = flagsOf(r.product);
        EXPECT_EQ(flagCount(app), r.kind == K::MoviePlus || r.kind == K::Video2 ? 2 : 1);
        EXPECT_EQ(app.NativeResolutionMode, r.kind == K::Video || r.kind == K::Video2 ? 1 : 0);
    }
    EXPECT_EQ(flagsOf("Ostrand5P").EditionMovie, 1);
    EXPECT_EQ(flagsOf("Ostrand5P").EditionMoviePlus, 1);
    EXPECT_EQ(flagsOf("Ketterel2").EditionVideo2, 1);
    EXPECT_EQ(flagsOf("Ketterel3").EditionVideo, 1);
    EXPECT_EQ(flagsOf("Pellior3").EditionNews, 1);
    EXPECT_EQ(flagsOf("LiveVorlaine3").EditionLive, 1);
    EXPECT_EQ(Edition::productName(), "Pellior3");
}

TEST(Edition, NamesOutsideTheTableSelectNothing)
{
    for (const char* name : { "pellior3", "Pellior3 ", "Pellior", "" }) {
        SCOPED_TRACE(name);
        const Edition::Profile p = Edition::choose(QString::fromLatin1(name));
        EXPECT_EQ(p.kind, Edition::Kind::None);
        EXPECT_EQ(flagCount(flagsOf(name)), 0);
        EXPECT_TRUE(p.panel.isEmpty());
        EXPECT_TRUE(p.iniName.isEmpty());
        EXPECT_TRUE(p.displayName.isEmpty());
        EXPECT_EQ(p.captionWord, "Ostrand");
    }
}

TEST(Edition, CaptionCarriesVersionAndDisplayUnit)
{
    EXPECT_EQ(Edition::caption(Edition::choose("Pellior3"), 3, 2407, 10, 1),
        "Pellior Ver 3.2407.10    Display Screen : 1");
    EXPECT_EQ(Edition::caption(Edition::choose("Tolvern2"), 3, 2407, 10, 4), "Tolvern  Ver 3.2407.10");
    EXPECT_EQ(
        Edition::caption(Edition::choose("Sablon3"), 3, 0, 1, 2), "Ostrand Ver 3.0.1    Display Screen : 2");
}
