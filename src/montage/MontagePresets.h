#pragma once

#include <QPoint>
#include <vector>

// The preset montages of layout buttons 5-40: which layout each uses and
// which source stands in each of its slots.
enum class MontageSource { Input1, Input2, Input3, Input4, Clip };
enum class MontageLayout { Position2, Position4, Position2PIP, Position3PIP, Position2CROP, Position3CROP };

struct MontagePreset {
    MontageLayout layout = MontageLayout::Position2;
    std::vector<MontageSource> sources; // in slot order
};

namespace MontagePresets {
constexpr int First = 5;
constexpr int Last = 40;
// The preset of button `index`, First to Last.
MontagePreset preset(int index);
// Where, in the 720 x 576 design frame, the caption of a live input shown in
// `slot` (0-based) of `layout` stands.
QPoint captionPoint(MontageLayout layout, int slot);
}
