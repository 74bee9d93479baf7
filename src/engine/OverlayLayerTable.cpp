#include "OverlayLayerTable.h"

OverlayLayerTable& overlayLayerTable()
{
    static OverlayLayerTable table;
    return table;
}

void FillOverlayLayerTable(OverlayLayerTable& t)
{
    t.Base = 0;
    t.LiveBackground = 1;
    t.LiveInputBackground = { 2, 4, 6, 8 };
    t.LiveInputVideo = { 3, 5, 7, 9 };
    t.ClipOverLive = 11;
    t.PictureInPicture = 11;
    t.MagicBarUpper = 12;
    t.MagicBarLower = 13;
    t.Watermark = 14;
    t.InfoLineBackground = { 15, 16, 17, 18 };
    t.InfoLineText = { 19, 20, 21, 22 };
    t.ScrollText = 24;
    t.ScrollGraphic = 25;
    t.Caption = 26;
    t.BreakingNewsGraphic = 27;
    t.BreakingNewsText = 28;
    t.NowNextBackground = 30;
    t.WatchingBar = 31;
    t.CricketScores = 32;
    // The poll box gets a layer of its own that no family and no hide-by-number
    // touches; left at 0 it would draw under the live layers.
    t.PollBox = 33;
    t.VerticalBanner = 34;
    t.NowNextText = 35;
    t.WeatherBox = 36;
    t.ClockBox = 37;
    t.ChannelLogo = { 41, 42, 43, 44 };
    t.MontageCaption = { 45, 46, 47, 48 };
}
