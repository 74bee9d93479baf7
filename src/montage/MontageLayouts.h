#pragma once

#include "montage/MontagePresets.h"

#include <QRect>
#include <vector>

class Cadmer;

// The output frame the montage slots are scaled to (VideoFrameWidth x VideoFrameHeight).
struct VideoFrame {
    double width = 720;
    double height = 576;
};

// The slot geometry of the preset montages. Each slot is a pair of player
// layers (video and the background behind it; a clip slot passes its one
// layer twice), written in units of a 720 x 576 design frame and scaled to
// `frame`. The functions size and show their slots only: they hide nothing,
// draw no caption and keep no state. `sfc` 0 is the boxed geometry, any other
// value the stretched one. A failing player call ends the layout there.
namespace MontageLayouts {
// Where each slot's video stands in the 720 x 576 design frame, in slot order
// (the main slot of the inset layouts first: full frame, or boxed by `boxIt`).
std::vector<QRect> designSlots(MontageLayout layout, int sfc, bool boxIt);
// Two sources side by side.
void Position2(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc);
// Four sources in quarters.
void Position4(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3, int layerV4,
    int layerBG1, int layerBG2, int layerBG3, int layerBG4, int sfc);
// A full-frame main source with two insets on the right; `boxIt` boxes the
// main video (its background keeps the full frame).
void Position3PIP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3, int sfc, bool boxIt);
// A full-frame main source with one inset.
void Position2PIP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc);
// Two half-width slots, each showing the centre half of its source.
void Position2CROP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2);
// Three third-width slots, each showing the centre third of its source.
void Position3CROP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3);
}
