/*
 * Carries out a press of a layout button, on the panel and on the output player.
 * pressLayoutButton() empties the captions, marks the button and fills the chroma editor, and then
 * a Press object sends the chosen view to the player. The order matters for the single views,
 * which take their key colour, tolerance and background picture from the panel controls that were
 * filled just before. The custom layout leaves the player to its own window. Without a live output
 * the panel is still updated and the player steps are skipped.
 */
#include "montage/MontagePress.h"

#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "live/FolderFiles.h"
#include "live/LiveOutput.h"
#include "live/StyleButton.h"
#include "live/frmMontages.h"
#include "montage/MontageLayouts.h"
#include "montage/MontagePresets.h"
#include "montage/frmCustomLayout.h"
#include "media/Cadmer.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr int ClipIndex = 4;
constexpr int CustomIndex = 41;
// Upper end, itself included, of the layer range that hideInputLayers() clears.
constexpr int LastInputLayer = 10;

QString friendlyName(int input)
{
    const QString* names[4] { &Settings.live.FriendlyName1, &Settings.live.FriendlyName2,
        &Settings.live.FriendlyName3, &Settings.live.FriendlyName4 };
    // input counts from 1 to 4 and is not checked, as in the other functions here that take an
    // input number.
    return *names[input - 1];
}

// One press on the output player.
class Press {
public:
    // Reads the stretch and caption options and the frame size once, so they stay the same for the
    // whole press.
    Press(frmMontages& panel, Cadmer& player)
        : m_panel(panel)
        , m_player(player)
        , m_table(overlayLayerTable())
        , m_frame { App.VideoFrameWidth, App.VideoFrameHeight }
        , m_sfc(panel.chkStretch->isChecked() ? 1 : 0)
        , m_captions(panel.Check2->checkState() == Qt::Checked)
    {
    }

    void clearCaptions(std::initializer_list<int> inputs)
    {
        // A caption is removed by sending its layer an empty text with zero size and alpha.
        for (int input : inputs)
            m_player.SetTextLayer(
                captionLayer(input), {}, 0, 0, QStringLiteral("Arial"), 0, false, false, 0, 0, 0, 0);
    }
    // The caption of a live input at a point of the design frame; the frame's
    // own factors place it, so wide frames keep it where it stands at 720 x 576.
    void showCaption(int input, QPoint design)
    {
        // On a 1024 wide frame a design x of 400 becomes 568.9 and is rounded to 569. Only the
        // position is scaled; the text size stays at 15.
        const int x = int(Vb::roundHalfEven(design.x() * m_frame.width / 720));
        const int y = int(Vb::roundHalfEven(design.y() * m_frame.height / 576));
        m_player.SetTextLayer(captionLayer(input),
            QStringLiteral("  ") + friendlyName(input).toUpper() + QStringLiteral("  "), x, y,
            QStringLiteral("Arial"), 15, true, true, 0xFFFFFF, 255, 0, 0);
    }

    void singleInputView(int input)
    {
        const int background = m_table.layer(m_table.LiveInputBackground[size_t(input - 1)]);
        const int video = m_table.layer(m_table.LiveInputVideo[size_t(input - 1)]);
        // Hides the layers from this input's own background up to the last input layer. Layers
        // with lower numbers keep their alpha.
        hideInputLayers(background);
        // The picture and the key below come from the panel's controls, not from the settings, so
        // fillChromaEditor() has to run first.
        const QPixmap picture = m_panel.Image1->pixmap();
        m_player.SetPictureLayer(background, picture.toImage(), 0, 0, -1, 255, 0, 0);
        fullFrame(background);
        m_player.SetLayerAlpha(background, 255);
        // The key is set before the video is made opaque, so that the video does not show up
        // unkeyed.
        m_player.SetChromaKey(
            video, m_panel.swatchColour(), Vb::toLong(Vb::Val(m_panel.lbltolerance->text())));
        m_player.SetLayerAlpha(video, 255);
        fullFrame(background);
        fullFrame(video);
        // pressLayoutButton() has already emptied all four captions, so with captions switched off
        // nothing is left to do.
        if (!m_captions) return;
        if (input == 1) {
            clearCaptions({ 2, 3, 4 });
            showCaption(1, { 40, 375 });
            return;
        }
        showCaption(input, { 40, 375 });
        // Leaves the caption of the shown input as the only one of the four.
        for (int other = 1; other <= 4; ++other)
            if (other != input) clearCaptions({ other });
    }

    void clipView()
    {
        const int clip = m_table.layer(m_table.ClipOverLive);
        // The clip is raised and sized while the input layers are left untouched.
        m_player.SetLayerAlpha(clip, 255);
        fullFrame(clip);
        if (m_captions) clearCaptions({ 1, 2, 3, 4 });
    }

    void presetView(const MontagePreset& preset)
    {
        // Starts from hidden input layers, because the layout functions raise the layers they use
        // and hide none. Hiding them afterwards would blank the new montage.
        hideInputLayers(m_table.layer(m_table.LiveInputBackground[0]));
        std::vector<int> video, background;
        // Builds two parallel lists in slot order, so v[n] and b[n] belong to the same slot. The
        // calls below index them by the slot count of each layout, which the preset has to supply.
        for (MontageSource source : preset.sources) {
            video.push_back(videoLayer(source));
            background.push_back(backgroundLayer(source));
        }
        const auto& v = video;
        const auto& b = background;
        using namespace MontageLayouts;
        switch (preset.layout) {
        case MontageLayout::Position2:
            Position2(m_player, m_frame, v[0], v[1], b[0], b[1], m_sfc);
            break;
        case MontageLayout::Position4:
            Position4(m_player, m_frame, v[0], v[1], v[2], v[3], b[0], b[1], b[2], b[3], m_sfc);
            break;
        case MontageLayout::Position2PIP:
            Position2PIP(m_player, m_frame, v[0], v[1], b[0], b[1], m_sfc);
            break;
        case MontageLayout::Position3PIP:
            Position3PIP(m_player, m_frame, v[0], v[1], v[2], b[0], b[1], b[2], m_sfc,
                m_panel.chkBoxit->checkState() == Qt::Checked);
            break;
        case MontageLayout::Position2CROP:
            Position2CROP(m_player, m_frame, v[0], v[1], b[0], b[1]);
            break;
        case MontageLayout::Position3CROP:
            Position3CROP(m_player, m_frame, v[0], v[1], v[2], b[0], b[1], b[2]);
            break;
        }
        if (!m_captions) return;
        clearCaptions({ 1, 2, 3, 4 });
        // Clip slots get no caption, since the caption layers belong to the four inputs. The enum
        // counts from 0 and showCaption() from 1, hence the added one.
        for (size_t slot = 0; slot < preset.sources.size(); ++slot)
            if (preset.sources[slot] != MontageSource::Clip)
                showCaption(
                    int(preset.sources[slot]) + 1, MontagePresets::captionPoint(preset.layout, int(slot)));
    }

private:
    int captionLayer(int input) const { return m_table.layer(m_table.MontageCaption[size_t(input - 1)]); }
    int videoLayer(MontageSource source) const
    {
        // The clip has to be handled apart: its enum value is 4, while the input tables are
        // indexed 0 to 3 for the four inputs.
        return source == MontageSource::Clip ? m_table.layer(m_table.ClipOverLive)
                                             : m_table.layer(m_table.LiveInputVideo[size_t(source)]);
    }
    int backgroundLayer(MontageSource source) const
    {
        return source == MontageSource::Clip ? m_table.layer(m_table.PictureInPicture)
                                             : m_table.layer(m_table.LiveInputBackground[size_t(source)]);
    }
    void hideInputLayers(int first)
    {
        for (int layer = first; layer <= LastInputLayer; ++layer)
            m_player.SetLayerAlpha(layer, 0);
    }
    void fullFrame(int layer)
    {
        // Passes the same size for the rectangle and the source, which shows the whole picture
        // without cropping.
        const int w = int(Vb::roundHalfEven(m_frame.width)), h = int(Vb::roundHalfEven(m_frame.height));
        m_player.SetLayerRect(layer, 0, 0, w, h, w, h);
    }

    frmMontages& m_panel;
    Cadmer& m_player;
    const OverlayLayerTable& m_table;
    VideoFrame m_frame;
    int m_sfc;
    bool m_captions;
};

void markPressedButton(frmMontages& panel, int index)
{
    // Resets every button first, so just one ends up marked whichever was pressed before.
    for (StyleButton* button : panel.StyleButton1)
        button->setState(1);
    panel.StyleButton1[size_t(index)]->setState(2);
}

// Loads input n's stored key into the chroma editor, selecting its background in the list.
void fillChromaEditor(frmMontages& panel, int input)
{
    const size_t i = size_t(input - 1);
    panel.lblChromaLayer->setText(QString::number(input));
    panel.lbltolerance->setText(QString::number(Settings.live.ChromaTolerance[i]));
    panel.setSwatchColour(Vb::toLong(Vb::Val(Settings.live.ChromaColor[i])));
    panel.HScroll1->setValue(Settings.live.ChromaTolerance[i]);
    const QString background = Settings.live.ChromaImage[i];
    panel.lblBackImage->setText(background);
    panel.lblBackImage->setToolTip(background);
    // With no such file the labels already show the new name, while the picture and the list row
    // stay as they were.
    if (!FolderFiles::exists(background)) return;
    panel.Image1->setPixmap(
        QPixmap::fromImage(PictureFile::read(WinPath::toLocal(background), background, logMontage())));
    // Takes the part after the last backslash. Without a backslash lastIndexOf() gives -1, so the
    // text is taken from 0 and stays whole.
    const QString name = background.mid(background.lastIndexOf(u'\\') + 1);
    for (int row = 0; row < panel.File1->count(); ++row)
        if (panel.File1->item(row)->text() == name) {
            panel.File1->setCurrentRow(row);
            break;
        }
}

}

void pressLayoutButton(frmMontages& panel, int index)
{
    LiveOutput* live = LiveOutput::current();
    Cadmer* player = live ? &live->player() : nullptr;
    // Done for every button, the custom layout included, and regardless of the caption option.
    if (player) Press(panel, *player).clearCaptions({ 2, 3, 4, 1 });
    markPressedButton(panel, index);
    panel.FrameChroma->setEnabled(index <= 3);
    // Must come before singleInputView(), which reads the controls filled here.
    if (index <= 3) fillChromaEditor(panel, index + 1);
    if (index == CustomIndex) {
        // The window sends its own layout to the player, so no Press view follows. It opens even
        // without a live output.
        Forms::show(frmCustomLayout::WindowName);
        return;
    }
    if (!player) return;
    Press press(panel, *player);
    if (index <= 3)
        press.singleInputView(index + 1);
    else if (index == ClipIndex)
        press.clipView();
    else
        press.presetView(MontagePresets::preset(index));
}
