/*
 * Draws the small pictures shown on the layout buttons. face() gets the button's rectangles and
 * sources from slotsOf() in a 720 x 576 design frame, scales them to the picture size and paints
 * them in turn. Preset slots come from the same geometry the player layouts use, so a button and
 * its output agree, while the custom layout is read from the rectangles frmCustomLayout holds.
 * Nothing is cached here, so a face shows the custom layout as it stands when face() is called.
 */
#include "montage/MontageFaces.h"

#include "core/AppGlobals.h"
#include "montage/MontageLayouts.h"
#include "montage/MontagePresets.h"
#include "montage/frmCustomLayout.h"

#include <QPainter>
#include <vector>

namespace {

constexpr int ClipIndex = 4;
constexpr int CustomIndex = 41;
const QRectF DesignFrame(0, 0, 720, 576);

struct FaceSlot {
    QRectF design; // in the 720 x 576 design frame
    MontageSource source;
};

std::vector<FaceSlot> presetSlots(int index)
{
    const MontagePreset preset = MontagePresets::preset(index);
    // Asks for the boxed geometry with a full-frame main slot, whatever stretch or box option is
    // set on the panel.
    const std::vector<QRect> rects = MontageLayouts::designSlots(preset.layout, 0, false);
    std::vector<FaceSlot> faceSlots;
    // Stops at the shorter list, so a rectangle without a source is left out.
    for (size_t i = 0; i < rects.size() && i < preset.sources.size(); ++i)
        faceSlots.push_back({ QRectF(rects[i]), preset.sources[i] });
    return faceSlots;
}

// The custom layout's rectangles are preview pixels, two output pixels each.
std::vector<FaceSlot> customSlots()
{
    std::vector<FaceSlot> faceSlots;
    // Two output pixels per preview pixel, then output to design units. A 1920 wide frame gives
    // 1440 / 1920 = 0.75, so 480 preview pixels (960 output pixels) become 360 design units. An
    // unset frame size counts as 720 x 576.
    const double scaleX = App.VideoFrameWidth > 0 ? 2 * 720 / App.VideoFrameWidth : 2;
    const double scaleY = App.VideoFrameHeight > 0 ? 2 * 576 / App.VideoFrameHeight : 2;
    const auto& rects = frmCustomLayout::held().rects;
    // Slots 1-4 are the inputs; the fifth is a centre block of input 2.
    const MontageSource sources[frmCustomLayout::Slots] { MontageSource::Input1, MontageSource::Input2,
        MontageSource::Input3, MontageSource::Input4, MontageSource::Input2 };
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Width > 0 && rects[i].Height > 0)
            faceSlots.push_back({ QRectF(rects[i].Left * scaleX, rects[i].Top * scaleY, rects[i].Width * scaleX,
                                  rects[i].Height * scaleY),
                sources[i] });
    return faceSlots;
}

std::vector<FaceSlot> slotsOf(int index)
{
    if (index >= 0 && index < ClipIndex) return { { DesignFrame, MontageSource(index) } };
    if (index == ClipIndex) return { { DesignFrame, MontageSource::Clip } };
    if (index >= MontagePresets::First && index <= MontagePresets::Last) return presetSlots(index);
    if (index == CustomIndex) return customSlots();
    // An index outside the known buttons yields no slots, and face() then paints the bare frame.
    return {};
}

QString nameOf(MontageSource source)
{
    return source == MontageSource::Clip ? QStringLiteral("C") : QString::number(int(source) + 1);
}

}

namespace MontageFaces {

QColor frameColour() { return QColor(32, 32, 40); }
QColor inputColour() { return QColor(70, 120, 200); }
QColor clipColour() { return QColor(230, 140, 40); }

QPixmap face(int index, QSize size)
{
    QPixmap picture(size);
    picture.fill(frameColour());
    QPainter painter(&picture);
    const double scaleX = size.width() / DesignFrame.width();
    const double scaleY = size.height() / DesignFrame.height();
    QFont font = painter.font();
    // A third of the height, but at least 6 pixels so that the name stays visible on tiny faces.
    font.setPixelSize(std::max(6, size.height() / 3));
    font.setBold(true);
    painter.setFont(font);
    const std::vector<FaceSlot> faceSlots = slotsOf(index);
    if (index == CustomIndex && faceSlots.empty()) {
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
    // In slot order: an inset lies over the main slot it sits in.
    for (const FaceSlot& slot : faceSlots) {
        const QRectF at(slot.design.x() * scaleX, slot.design.y() * scaleY, slot.design.width() * scaleX,
            slot.design.height() * scaleY);
        painter.fillRect(at, slot.source == MontageSource::Clip ? clipColour() : inputColour());
        painter.setPen(QPen(Qt::white, 1));
        // A one pixel pen draws the far edges just outside the rectangle, so it is shrunk by one
        // to keep the border inside the slot.
        painter.drawRect(at.adjusted(0, 0, -1, -1));
        painter.drawText(at, Qt::AlignCenter, nameOf(slot.source));
    }
    return picture;
}

}
