#include "montage/MontageLayouts.h"

#include "platform/Cadmer.h"
#include "platform/VbValue.h"

namespace {

struct DesignRect {
    int x, y, width, height;
};

constexpr DesignRect FullFrame { 0, 0, 720, 576 };

// Places slots on the player in output pixels. Every layout scales by the
// frame's own factors, so wide frames are covered whole, not in their top-left part.
class SlotPlacer {
public:
    SlotPlacer(Cadmer& player, const VideoFrame& frame, double sourceWidth)
        : m_player(player)
        , m_scaleX(frame.width / 720)
        , m_scaleY(frame.height / 576)
        , m_sourceWidth(int(Vb::roundHalfEven(sourceWidth)))
        , m_sourceHeight(int(Vb::roundHalfEven(frame.height)))
    {
    }
    SlotPlacer(Cadmer& player, const VideoFrame& frame)
        : SlotPlacer(player, frame, frame.width)
    {
    }

    void slot(int video, int background, DesignRect rect)
    {
        place(video, rect);
        m_player.SetLayerAlpha(video, 255);
        place(background, rect);
        m_player.SetLayerAlpha(background, 255);
    }
    // The main slot of the inset layouts shows its video before sizing it.
    void mainSlot(int video, int background, DesignRect videoRect, DesignRect backgroundRect)
    {
        m_player.SetLayerAlpha(video, 255);
        place(video, videoRect);
        place(background, backgroundRect);
        m_player.SetLayerAlpha(background, 255);
    }

private:
    void place(int layer, DesignRect rect)
    {
        m_player.SetLayerRect(layer, int(Vb::roundHalfEven(rect.x * m_scaleX)),
            int(Vb::roundHalfEven(rect.y * m_scaleY)), int(Vb::roundHalfEven(rect.width * m_scaleX)),
            int(Vb::roundHalfEven(rect.height * m_scaleY)), m_sourceWidth, m_sourceHeight);
    }

    Cadmer& m_player;
    double m_scaleX, m_scaleY;
    int m_sourceWidth, m_sourceHeight;
};

}

namespace MontageLayouts {

void Position2(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc)
{
    SlotPlacer placer(player, frame);
    const bool boxed = sfc == 0;
    placer.slot(
        layerV1, layerBG1, boxed ? DesignRect { 24, 120, 320, 256 } : DesignRect { 0, 120, 360, 286 });
    placer.slot(
        layerV2, layerBG2, boxed ? DesignRect { 368, 120, 320, 256 } : DesignRect { 360, 120, 360, 286 });
}

void Position4(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3, int layerV4,
    int layerBG1, int layerBG2, int layerBG3, int layerBG4, int sfc)
{
    SlotPlacer placer(player, frame);
    const bool boxed = sfc == 0;
    placer.slot(layerV1, layerBG1, boxed ? DesignRect { 80, 56, 264, 200 } : DesignRect { 0, 0, 360, 288 });
    placer.slot(
        layerV2, layerBG2, boxed ? DesignRect { 352, 56, 264, 200 } : DesignRect { 360, 0, 360, 288 });
    placer.slot(
        layerV3, layerBG3, boxed ? DesignRect { 80, 264, 264, 200 } : DesignRect { 0, 264, 360, 288 });
    placer.slot(
        layerV4, layerBG4, boxed ? DesignRect { 352, 264, 264, 200 } : DesignRect { 360, 264, 360, 288 });
}

void Position3PIP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3, int sfc, bool boxIt)
{
    SlotPlacer placer(player, frame);
    const bool boxed = sfc == 0;
    placer.mainSlot(layerV1, layerBG1, boxIt ? DesignRect { 0, 120, 360, 286 } : FullFrame, FullFrame);
    placer.slot(
        layerV2, layerBG2, boxed ? DesignRect { 352, 56, 264, 200 } : DesignRect { 360, 0, 360, 288 });
    placer.slot(
        layerV3, layerBG3, boxed ? DesignRect { 352, 264, 264, 200 } : DesignRect { 360, 288, 360, 288 });
}

void Position2PIP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2, int sfc)
{
    SlotPlacer placer(player, frame);
    placer.mainSlot(layerV1, layerBG1, FullFrame, FullFrame);
    placer.slot(
        layerV2, layerBG2, sfc == 0 ? DesignRect { 368, 120, 320, 256 } : DesignRect { 360, 120, 360, 288 });
}

void Position2CROP(
    Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerBG1, int layerBG2)
{
    SlotPlacer placer(player, frame, frame.width / 2);
    placer.slot(layerV1, layerBG1, { 0, 0, 360, 576 });
    placer.slot(layerV2, layerBG2, { 360, 0, 360, 576 });
}

void Position3CROP(Cadmer& player, const VideoFrame& frame, int layerV1, int layerV2, int layerV3,
    int layerBG1, int layerBG2, int layerBG3)
{
    SlotPlacer placer(player, frame, frame.width / 3);
    placer.slot(layerV1, layerBG1, { 0, 0, 240, 576 });
    placer.slot(layerV2, layerBG2, { 240, 0, 240, 576 });
    placer.slot(layerV3, layerBG3, { 480, 0, 240, 576 });
}

}
