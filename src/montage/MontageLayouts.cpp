/*
 * Turns a montage layout into layer rectangles on the player. designSlots() supplies the
 * rectangles in the 720 x 576 design frame, and the Position functions hand them in slot order to
 * a SlotPlacer, which scales them to the output frame and raises the layers' alpha. The crop
 * layouts differ from the rest by giving the player a narrower source width. Layers that a layout
 * does not use are left as they are, so a caller switching layouts has to hide the old ones first.
 */
#include "montage/MontageLayouts.h"

#include "media/Cadmer.h"
#include "platform/VbValue.h"

namespace {

const QRect FullFrame(0, 0, 720, 576);

// Places slots on the player in output pixels. Every layout scales by the
// frame's own factors, so wide frames are covered whole, not in their top-left part.
class SlotPlacer {
public:
    // sourceWidth is the part of the source's width to show, in output pixels. It is passed along
    // with every rectangle, while the source height stays that of the whole frame.
    SlotPlacer(Cadmer& player, const VideoFrame& frame, double sourceWidth)
        : m_player(player)
        , m_scaleX(frame.width / 720)
        , m_scaleY(frame.height / 576)
        , m_sourceWidth(int(Vb::roundHalfEven(sourceWidth)))
        , m_sourceHeight(int(Vb::roundHalfEven(frame.height)))
    {
    }
    // Uses the whole source width, so nothing is cropped.
    SlotPlacer(Cadmer& player, const VideoFrame& frame)
        : SlotPlacer(player, frame, frame.width)
    {
    }

    void slot(int video, int background, QRect rect)
    {
        // Sizes a layer before raising its alpha, so that a hidden layer does not appear at its
        // former place first.
        place(video, rect);
        m_player.SetLayerAlpha(video, 255);
        place(background, rect);
        m_player.SetLayerAlpha(background, 255);
    }
    // The main slot of the inset layouts shows its video before sizing it.
    void mainSlot(int video, int background, QRect videoRect, QRect backgroundRect)
    {
        m_player.SetLayerAlpha(video, 255);
        place(video, videoRect);
        // The background has a rectangle of its own, so it can go on filling the frame when the
        // main video is boxed.
        place(background, backgroundRect);
        m_player.SetLayerAlpha(background, 255);
    }

private:
    void place(int layer, QRect rect)
    {
        // Position and size are rounded separately after scaling. On a 1024 x 576 frame the
        // horizontal factor is 1.422, so the design rectangle 368, 120, 320 x 256 goes out as 523,
        // 120, 455 x 256.
        m_player.SetLayerRect(layer, int(Vb::roundHalfEven(rect.x() * m_scaleX)),
            int(Vb::roundHalfEven(rect.y() * m_scaleY)), int(Vb::roundHalfEven(rect.width() * m_scaleX)),
            int(Vb::roundHalfEven(rect.height() * m_scaleY)), m_sourceWidth, m_sourceHeight);
    }

    Cadmer& m_player;
    double m_scaleX, m_scaleY;
    int m_sourceWidth, m_sourceHeight;
};

}

namespace MontageLayouts {

std::vector<QRect> designSlots(MontageLayout layout, int sfc, bool boxIt)
{
    // Zero selects the boxed geometry and any other number the stretched one. The two crop layouts
    // have one geometry and ignore both flags.
    const bool boxed = sfc == 0;
    switch (layout) {
    case MontageLayout::Position2:
        return boxed ? std::vector { QRect(24, 120, 320, 256), QRect(368, 120, 320, 256) }
                     : std::vector { QRect(0, 120, 360, 286), QRect(360, 120, 360, 286) };
    case MontageLayout::Position4:
        return boxed ? std::vector { QRect(80, 56, 264, 200), QRect(352, 56, 264, 200), QRect(80, 264, 264, 200),
                           QRect(352, 264, 264, 200) }
                     : std::vector { QRect(0, 0, 360, 288), QRect(360, 0, 360, 288), QRect(0, 264, 360, 288),
                           QRect(360, 264, 360, 288) };
    case MontageLayout::Position3PIP:
        // The main slot depends on boxIt alone and the two insets on sfc alone, so the options
        // combine freely.
        return { boxIt ? QRect(0, 120, 360, 286) : FullFrame,
            boxed ? QRect(352, 56, 264, 200) : QRect(360, 0, 360, 288),
            boxed ? QRect(352, 264, 264, 200) : QRect(360, 288, 360, 288) };
    case MontageLayout::Position2PIP:
        return { FullFrame, boxed ? QRect(368, 120, 320, 256) : QRect(360, 120, 360, 288) };
    case MontageLayout::Position2CROP:
        return { QRect(0, 0, 360, 576), QRect(360, 0, 360, 576) };
    case MontageLayout::Position3CROP:
        return { QRect(0, 0, 240, 576), QRect(240, 0, 240, 576), QRect(480, 0, 240, 576) };
    }
    // Reached only by a value outside the enum. The Position functions index the result without a
    // size check, so each case above must return as many rectangles as its function uses.
    return {};
}

void Position2(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc)
{
    SlotPlacer placer(player, frame);
    const auto r = designSlots(MontageLayout::Position2, sfc, false);
    placer.slot(layerV1, layerBG1, r[0]);
    placer.slot(layerV2, layerBG2, r[1]);
}

void Position4(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3, int layerV4,
    int layerBG1, int layerBG2, int layerBG3, int layerBG4, int sfc)
{
    SlotPlacer placer(player, frame);
    const auto r = designSlots(MontageLayout::Position4, sfc, false);
    placer.slot(layerV1, layerBG1, r[0]);
    placer.slot(layerV2, layerBG2, r[1]);
    placer.slot(layerV3, layerBG3, r[2]);
    placer.slot(layerV4, layerBG4, r[3]);
}

void Position3PIP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3, int sfc, bool boxIt)
{
    SlotPlacer placer(player, frame);
    const auto r = designSlots(MontageLayout::Position3PIP, sfc, boxIt);
    placer.mainSlot(layerV1, layerBG1, r[0], FullFrame);
    placer.slot(layerV2, layerBG2, r[1]);
    placer.slot(layerV3, layerBG3, r[2]);
}

void Position2PIP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc)
{
    SlotPlacer placer(player, frame);
    const auto r = designSlots(MontageLayout::Position2PIP, sfc, false);
    placer.mainSlot(layerV1, layerBG1, r[0], FullFrame);
    placer.slot(layerV2, layerBG2, r[1]);
}

void Position2CROP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2)
{
    // Half the source width goes into a slot of half the frame width, so the picture is cropped
    // instead of squeezed. On a 1024 wide frame both are 512.
    SlotPlacer placer(player, frame, frame.width / 2);
    const auto r = designSlots(MontageLayout::Position2CROP, 0, false);
    placer.slot(layerV1, layerBG1, r[0]);
    placer.slot(layerV2, layerBG2, r[1]);
}

void Position3CROP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3)
{
    // Same idea with thirds: a 720 wide frame gives a source width of 240 for slots 240 wide.
    SlotPlacer placer(player, frame, frame.width / 3);
    const auto r = designSlots(MontageLayout::Position3CROP, 0, false);
    placer.slot(layerV1, layerBG1, r[0]);
    placer.slot(layerV2, layerBG2, r[1]);
    placer.slot(layerV3, layerBG3, r[2]);
}

}
