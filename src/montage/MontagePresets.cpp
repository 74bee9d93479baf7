/*
 * Maps the buttons 5 to 40 to a layout and its sources, and gives the caption positions that
 * belong to each layout. preset() computes the two-source pairs and looks the later buttons up in
 * a switch. The sources come in the slot order of MontageLayouts::designSlots(), and their number
 * must match the layout's slots because callers index them directly.
 */
#include "montage/MontagePresets.h"

#include <array>
#include <stdexcept>

namespace {

using S = MontageSource;
using L = MontageLayout;

// Same order as the MontageSource enum; the index arithmetic below depends on it.
constexpr std::array AllSources { S::Input1, S::Input2, S::Input3, S::Input4, S::Clip };

// Buttons 5-24 are the twenty ordered pairs of the five sources: four
// buttons per left source, the right source taken from the other four in order.
MontagePreset twoSources(int index)
{
    const int left = (index - 5) / 4;
    int right = (index - 5) % 4;
    // Steps over the left source so that no pair shows one source twice. Button 16 has left 2 and
    // right 3, which becomes 4: input 3 beside the clip.
    if (right >= left) ++right;
    return { L::Position2, { AllSources[size_t(left)], AllSources[size_t(right)] } };
}

MontagePreset laterPreset(int index)
{
    switch (index) {
    case 25:
        return { L::Position4, { S::Input1, S::Input2, S::Input3, S::Input4 } };
    case 26:
        return { L::Position4, { S::Input1, S::Input2, S::Input3, S::Clip } };
    case 27:
        return { L::Position4, { S::Input1, S::Input2, S::Clip, S::Input4 } };
    case 28:
        return { L::Position4, { S::Input1, S::Clip, S::Input3, S::Input4 } };
    case 29:
    case 30:
    case 31:
    case 32:
        // Buttons 29 to 32 give 0 to 3, so inputs 1 to 4 take turns as the main picture under the
        // clip inset.
        return { L::Position2PIP, { AllSources[size_t(index - 29)], S::Clip } };
    case 33:
        return { L::Position3PIP, { S::Input1, S::Input2, S::Input3 } };
    case 34:
        return { L::Position3PIP, { S::Input1, S::Clip, S::Input2 } };
    case 35:
        return { L::Position3PIP, { S::Input1, S::Clip, S::Input3 } };
    case 36:
        return { L::Position3PIP, { S::Input1, S::Clip, S::Input4 } };
    case 37:
    case 38:
    case 39:
        // Buttons 37 to 39 give 1 to 3, which pairs input 1 with inputs 2, 3 and 4.
        return { L::Position2CROP, { S::Input1, AllSources[size_t(index - 36)] } };
    case 40:
        return { L::Position3CROP, { S::Input1, S::Input2, S::Input3 } };
    default:
        throw std::out_of_range("no preset montage for this button");
    }
}

}

namespace MontagePresets {

MontagePreset preset(int index)
{
    // An index below First also goes to laterPreset(), which throws for it.
    return index >= First && index <= 24 ? twoSources(index) : laterPreset(index);
}

QPoint captionPoint(MontageLayout layout, int slot)
{
    // Indexed by the enum's value, so the rows must keep the order of MontageLayout. A slot
    // without a row entry makes at() throw.
    static const std::array<std::vector<QPoint>, 6> points { {
        { { 40, 375 }, { 400, 375 } }, // Position2
        { { 20, 240 }, { 380, 240 }, { 20, 315 }, { 380, 315 } }, // Position4
        { { 40, 375 } }, // Position2PIP: the inset is always the clip
        { { 40, 375 }, { 380, 240 }, { 380, 315 } }, // Position3PIP
        { { 40, 375 }, { 400, 375 } }, // Position2CROP
        { { 40, 375 }, { 280, 375 }, { 520, 375 } }, // Position3CROP
    } };
    return points[size_t(layout)].at(size_t(slot));
}

}
