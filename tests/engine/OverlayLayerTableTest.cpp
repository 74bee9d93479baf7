/*
 * Pins the layer numbers that FillOverlayLayerTable gives out and checks that families do not
 * collide, apart from one allowed pair. Both tests flatten a filled table with allLayers and then
 * compare the list or count its values.
 */
#include "engine/OverlayLayerTable.h"

#include <gtest/gtest.h>
#include <set>

namespace {
// A layer added to the table has to be added here as well, or the collision check will not see it.
// Base is not in the list.
std::vector<int> allLayers(const OverlayLayerTable& t)
{
    std::vector<int> layers { t.LiveBackground, t.ClipOverLive, t.PictureInPicture, t.MagicBarUpper,
        t.MagicBarLower, t.Watermark, t.ScrollText, t.ScrollGraphic, t.Caption, t.BreakingNewsGraphic,
        t.BreakingNewsText, t.NowNextBackground, t.WatchingBar, t.CricketScores, t.PollBox, t.VerticalBanner,
        t.NowNextText, t.WeatherBox, t.ClockBox };
    for (const auto* group : { &t.LiveInputBackground, &t.LiveInputVideo, &t.InfoLineBackground, &t.InfoLineText,
             &t.ChannelLogo, &t.MontageCaption })
        layers.insert(layers.end(), group->begin(), group->end());
    return layers;
}
}

TEST(OverlayLayerTable, FillGivesEachFamilyItsLayerAndRepeatsIdentically)
{
    OverlayLayerTable table;
    FillOverlayLayerTable(table);
    EXPECT_EQ(table.Base, 0);
    EXPECT_EQ(table.LiveInputVideo, (std::array<std::uint8_t, 4> { 3, 5, 7, 9 }));
    EXPECT_EQ(table.InfoLineText[3], 22);
    EXPECT_EQ(table.ScrollText, 24);
    EXPECT_EQ(table.NowNextBackground, 30);
    EXPECT_EQ(table.NowNextText, 35);
    EXPECT_EQ(table.ChannelLogo[0], 41);
    EXPECT_EQ(table.MontageCaption[3], 48);
    EXPECT_EQ(table.layer(table.WatchingBar), 31);

    const auto first = allLayers(table);
    // Filling a table that is already full must give the same numbers again, with nothing added
    // up.
    FillOverlayLayerTable(table);
    EXPECT_EQ(allLayers(table), first);
}

TEST(OverlayLayerTable, PollBoxHasAFreeLayerOutsideHideByNumberRange)
{
    OverlayLayerTable table;
    FillOverlayLayerTable(table);
    EXPECT_GT(table.PollBox, 10); // live layers 0-10 are hidden by number
    auto layers = allLayers(table);
    // A multiset keeps duplicates, so a number used by two families shows as a count of 2.
    std::multiset<int> counts(layers.begin(), layers.end());
    EXPECT_EQ(counts.count(table.PollBox), 1u);
    // These two numbers are constants outside the table, so the counts cannot catch a clash with
    // them.
    EXPECT_NE(table.PollBox, OverlayLayers::ComingUpList);
    EXPECT_NE(table.PollBox, OverlayLayers::CricketReplaySequence);
    // Only the clip and picture-in-picture share a number.
    EXPECT_EQ(counts.count(11), 2u);
    for (int layer : layers) {
        if (layer == 11) continue;
        EXPECT_EQ(counts.count(layer), 1u) << layer;
    }
}
