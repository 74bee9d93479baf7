#pragma once

#include <array>
#include <cstdint>

// The output player's layer number of each overlay family. Every number sent
// to the player is `Base` plus the entry. Filled when the output window loads
// and unchanged for the rest of the run; an unfilled entry reads 0.
struct OverlayLayerTable {
    using Entry = std::uint8_t;

    Entry Base = 0;
    Entry LiveBackground = 0; // chroma-key and montage background
    std::array<Entry, 4> LiveInputBackground {}; // inputs 1-4
    std::array<Entry, 4> LiveInputVideo {}; // inputs 1-4
    Entry ClipOverLive = 0;
    Entry PictureInPicture = 0; // shares its number with ClipOverLive
    Entry MagicBarUpper = 0;
    Entry MagicBarLower = 0;
    Entry Watermark = 0;
    std::array<Entry, 4> InfoLineBackground {}; // news lines 1-4
    std::array<Entry, 4> InfoLineText {}; // news lines 1-4
    Entry ScrollText = 0;
    Entry ScrollGraphic = 0;
    Entry Caption = 0;
    Entry BreakingNewsGraphic = 0;
    Entry BreakingNewsText = 0;
    Entry NowNextBackground = 0; // also the back-in counter's background
    Entry WatchingBar = 0;
    Entry CricketScores = 0;
    Entry PollBox = 0;
    Entry VerticalBanner = 0;
    Entry NowNextText = 0; // also the back-in counter's text
    Entry WeatherBox = 0;
    Entry ClockBox = 0;
    std::array<Entry, 4> ChannelLogo {}; // logos 1-4
    std::array<Entry, 4> MontageCaption {}; // montage windows 1-4

    // The player layer of an entry.
    int layer(Entry entry) const { return Base + entry; }
};

// Player layers used outside the table (added to the base like the entries).
namespace OverlayLayers {
constexpr int ComingUpList = 49;
constexpr int CricketReplaySequence = 38;
// The "Playing : " text of the audio-only edition, which has no live input 3.
constexpr int AudioOnlyPlayingText = 6;
// The two flash news lines, window boxes that stand above every other layer.
constexpr int FlashNewsLine1 = 50;
constexpr int FlashNewsLine2 = 51;
}

// The run's one table.
OverlayLayerTable& overlayLayerTable();

// Writes every entry; the output window calls it at each load.
void FillOverlayLayerTable(OverlayLayerTable& table);
