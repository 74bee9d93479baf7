// The layout buttons of the live views panel on the output window's recording player.
#include "engine/OverlayLayerTable.h"
#include "live/LiveFixture.h"
#include "live/StyleButton.h"
#include "live/frmMontages.h"
#include "montage/MontageFaces.h"
#include "montage/MontageLayouts.h"
#include "montage/MontagePresets.h"
#include "montage/MontageRegistration.h"
#include "platform/VbValue.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMouseEvent>

namespace {

// Presses the layout buttons of the live views panel and compares the calls that reach the output
// window's player. press() opens what is needed, drops the calls so far and clicks; the expected
// list is put together from the small helpers below and from running the same layout function on a
// second player. Frame size, input names and key settings come from the global App and Settings,
// which the tests change between presses, while the options are ticked on the panel itself.
class LayoutButtons : public LiveFixture {
protected:
    LayoutButtons()
    {
        registerMontageAtStartUp();
        FillOverlayLayerTable(overlayLayerTable());
        setFrame({ 720, 576 });
        // The names mix upper and lower case and the fourth is empty, so the captions show both
        // the change to capitals and what an input without a name gets.
        Settings.live.FriendlyName1 = "Studio";
        Settings.live.FriendlyName2 = "Input 2";
        Settings.live.FriendlyName3 = "Field cam";
        Settings.live.FriendlyName4 = "";
    }
    ~LayoutButtons() override
    {
        // The press and face handlers are held by the class, not by a window, so they would
        // otherwise stay in place for later tests.
        frmMontages::setLayoutPress({});
        frmMontages::setLayoutFace({});
    }

    // A press works with the size that App holds at that moment, so a test may change the frame
    // while the panel is open.
    static void setFrame(VideoFrame frame)
    {
        App.VideoFrameWidth = frame.width;
        App.VideoFrameHeight = frame.height;
    }
    // Repeated calls reach the same window: an option ticked through panel() is still ticked when
    // press() clicks.
    frmMontages& panel() { return *Forms::load<frmMontages>(frmMontages::WindowName); }
    // The panel and the output window are both brought up before the calls are dropped, so the
    // list returned holds only what the click itself sent.
    QStringList press(int index)
    {
        frmMontages& p = panel();
        output();
        takeCalls();
        p.StyleButton1[size_t(index)]->click();
        return takeCalls();
    }

    // An emptied caption is a text layer set to an empty string with size and colours at 0. The
    // layers are taken in the order given, because presses clear them in different orders.
    static QStringList clearCaptions(std::initializer_list<int> layers)
    {
        QStringList lines;
        for (int layer : layers)
            lines
                << QString("SetTextLayer(%1, \"\", 0, 0, \"Arial\", 0, False, False, 0, 0, 0, 0)").arg(layer);
        return lines;
    }
    // The text has two blanks on either side of the name, and x and y are frame pixels, already
    // scaled.
    static QString caption(int layer, const QString& name, int x, int y)
    {
        return QString("SetTextLayer(%1, \"  %2  \", %3, %4, \"Arial\", 15, True, True, 16777215, 255, 0, 0)")
            .arg(layer)
            .arg(name)
            .arg(x)
            .arg(y);
    }
    // Hides from the given layer up to 10 inclusive. Layer 11, the clip's, is not among them;
    // hide(2) makes nine lines and hide(6) five.
    static QStringList hide(int from)
    {
        QStringList lines;
        for (int layer = from; layer <= 10; ++layer)
            lines << QString("SetLayerAlpha(%1, 0)").arg(layer);
        return lines;
    }
};

// Indexed by input number from 1, with an unused entry at 0, and written in capitals as the
// captions show them.
const QString Names[5] { "", "STUDIO", "INPUT 2", "FIELD CAM", "" };

// Layer arguments of each preset's layout call, its captions (input, design
// point) and the layout, as the panel's buttons are drawn.
struct PresetRow {
    // The button's index on the panel, which is also the preset's number.
    int index;
    // sfc is 0 for boxed and 1 for stretched in these tests; layouts that have no use for an
    // option ignore it.
    std::function<void(Cadmer&, const VideoFrame&, int sfc, bool boxIt)> layout;
    // Input number, then x and y in 720 x 576 design units, to be scaled to the frame by the test.
    std::vector<std::tuple<int, int, int>> captions;
};

using namespace MontageLayouts;
// Layers are captured by value, since the returned function is kept in the table long after this
// call ends. Box It has no effect on a two-source layout.
auto two(int v1, int v2, int b1, int b2)
{
    return [=](Cadmer& p, const VideoFrame& f, int sfc, bool) { Position2(p, f, v1, v2, b1, b2, sfc); };
}
auto four(int v1, int v2, int v3, int v4, int b1, int b2, int b3, int b4)
{
    return [=](Cadmer& p, const VideoFrame& f, int sfc, bool) {
        Position4(p, f, v1, v2, v3, v4, b1, b2, b3, b4, sfc);
    };
}
// The inset is the clip in each of these presets, so layer 11 is passed as its video and its
// background.
auto pip2(int v1, int b1)
{
    return [=](Cadmer& p, const VideoFrame& f, int sfc, bool) { Position2PIP(p, f, v1, 11, b1, 11, sfc); };
}
// The main picture is input 1 in each of these presets, on layers 3 and 2. This is the one helper
// that passes Box It on.
auto pip3(int v2, int v3, int b2, int b3)
{
    return [=](Cadmer& p, const VideoFrame& f, int sfc, bool box) {
        Position3PIP(p, f, 3, v2, v3, 2, b2, b3, sfc, box);
    };
}
// Input 1 is the left half in each of these presets. A crop takes neither option, so its
// rectangles are the same whether they are ticked or not.
auto crop2(int v2, int b2)
{
    return [=](Cadmer& p, const VideoFrame& f, int, bool) { Position2CROP(p, f, 3, v2, 2, b2); };
}

// One row for each button from 5 to 40. The clip gets no caption, so a row with layer 11 has one
// caption fewer than it has slots. The caption follows the slot and not the input: in row 9 input
// 2 stands on the left and takes 40, 375, while input 1 moves to 400, 375.
const std::vector<PresetRow> Presets {
    { 5, two(3, 5, 2, 4), { { 1, 40, 375 }, { 2, 400, 375 } } },
    { 6, two(3, 7, 2, 6), { { 1, 40, 375 }, { 3, 400, 375 } } },
    { 7, two(3, 9, 2, 8), { { 1, 40, 375 }, { 4, 400, 375 } } },
    { 8, two(3, 11, 2, 11), { { 1, 40, 375 } } },
    { 9, two(5, 3, 4, 2), { { 2, 40, 375 }, { 1, 400, 375 } } },
    { 10, two(5, 7, 4, 6), { { 2, 40, 375 }, { 3, 400, 375 } } },
    { 11, two(5, 9, 4, 8), { { 2, 40, 375 }, { 4, 400, 375 } } },
    { 12, two(5, 11, 4, 11), { { 2, 40, 375 } } },
    { 13, two(7, 3, 6, 2), { { 3, 40, 375 }, { 1, 400, 375 } } },
    { 14, two(7, 5, 6, 4), { { 3, 40, 375 }, { 2, 400, 375 } } },
    { 15, two(7, 9, 6, 8), { { 3, 40, 375 }, { 4, 400, 375 } } },
    { 16, two(7, 11, 6, 11), { { 3, 40, 375 } } },
    { 17, two(9, 3, 8, 2), { { 4, 40, 375 }, { 1, 400, 375 } } },
    { 18, two(9, 5, 8, 4), { { 4, 40, 375 }, { 2, 400, 375 } } },
    { 19, two(9, 7, 8, 6), { { 4, 40, 375 }, { 3, 400, 375 } } },
    { 20, two(9, 11, 8, 11), { { 4, 40, 375 } } },
    { 21, two(11, 3, 11, 2), { { 1, 400, 375 } } },
    { 22, two(11, 5, 11, 4), { { 2, 400, 375 } } },
    { 23, two(11, 7, 11, 6), { { 3, 400, 375 } } },
    { 24, two(11, 9, 11, 8), { { 4, 400, 375 } } },
    { 25, four(3, 5, 7, 9, 2, 4, 6, 8),
        { { 1, 20, 240 }, { 2, 380, 240 }, { 3, 20, 315 }, { 4, 380, 315 } } },
    { 26, four(3, 5, 7, 11, 2, 4, 6, 11), { { 1, 20, 240 }, { 2, 380, 240 }, { 3, 20, 315 } } },
    { 27, four(3, 5, 11, 9, 2, 4, 11, 8), { { 1, 20, 240 }, { 2, 380, 240 }, { 4, 380, 315 } } },
    { 28, four(3, 11, 7, 9, 2, 11, 6, 8), { { 1, 20, 240 }, { 3, 20, 315 }, { 4, 380, 315 } } },
    { 29, pip2(3, 2), { { 1, 40, 375 } } },
    { 30, pip2(5, 4), { { 2, 40, 375 } } },
    { 31, pip2(7, 6), { { 3, 40, 375 } } },
    { 32, pip2(9, 8), { { 4, 40, 375 } } },
    { 33, pip3(5, 7, 4, 6), { { 1, 40, 375 }, { 2, 380, 240 }, { 3, 380, 315 } } },
    { 34, pip3(11, 5, 11, 4), { { 1, 40, 375 }, { 2, 380, 315 } } },
    { 35, pip3(11, 7, 11, 6), { { 1, 40, 375 }, { 3, 380, 315 } } },
    { 36, pip3(11, 9, 11, 8), { { 1, 40, 375 }, { 4, 380, 315 } } },
    { 37, crop2(5, 4), { { 1, 40, 375 }, { 2, 400, 375 } } },
    { 38, crop2(7, 6), { { 1, 40, 375 }, { 3, 400, 375 } } },
    { 39, crop2(9, 8), { { 1, 40, 375 }, { 4, 400, 375 } } },
    { 40, [](Cadmer& p, const VideoFrame& f, int, bool) { Position3CROP(p, f, 3, 5, 7, 2, 4, 6); },
        { { 1, 40, 375 }, { 2, 280, 375 }, { 3, 520, 375 } } },
};

}

// Buttons 5-24 are the ordered pairs of inputs 1-4 and the clip, by the index rule.
TEST(MontagePresetTable, TwoSourcePresetsFollowTheIndexRule)
{
    // Groups of four by first source, with the second running through the others in order. Button
    // 13 is entry 8, the start of the third group: input 3, then input 1.
    const char* pairs[20] { "12", "13", "14", "1C", "21", "23", "24", "2C", "31", "32", "34", "3C", "41",
        "42", "43", "4C", "C1", "C2", "C3", "C4" };
    for (int index = 5; index <= 24; ++index) {
        const MontagePreset preset = MontagePresets::preset(index);
        QString sources;
        // The inputs' enum values start at 0, so 1 is added to get the number shown on the panel.
        for (MontageSource source : preset.sources)
            sources += source == MontageSource::Clip ? QString("C") : QString::number(int(source) + 1);
        EXPECT_EQ(preset.layout, MontageLayout::Position2);
        EXPECT_EQ(sources, pairs[index - 5]) << index;
    }
}

// Every preset at the three frame sizes, stretched or boxed, with and
// without Box It and captions: inputs hidden, the layout, then the captions,
// which stand where they stand at 720 x 576 on every frame.
TEST_F(LayoutButtons, EveryPresetHidesLaysOutAndCaptions)
{
    frmMontages& p = panel();
    for (VideoFrame frame :
        { VideoFrame { 720, 576 }, VideoFrame { 1280, 720 }, VideoFrame { 1920, 1080 } }) {
        setFrame(frame);
        // Stretch, Box It and captions are switched together, so each preset is tried with all of
        // them off and with all of them on.
        for (const bool options : { false, true }) {
            p.chkStretch->setChecked(options);
            p.chkBoxit->setChecked(options);
            p.Check2->setChecked(options);
            for (const PresetRow& row : Presets) {
                // A second player, apart from the output window's, records what the layout
                // function alone would send for this frame.
                CadmerDouble layout;
                row.layout(layout, frame, options ? 1 : 0, options);
                // The order is part of the check: captions emptied first, with 45 last, then
                // layers 2 to 10 hidden, then the slots placed.
                QStringList expected = clearCaptions({ 46, 47, 48, 45 }) + hide(2) + layout.takeCalls();
                if (options) {
                    // With captions on, all four are emptied again, now from 45 up, before the
                    // preset's own are written. Input n is captioned on layer 44 + n.
                    expected += clearCaptions({ 45, 46, 47, 48 });
                    for (const auto& [input, x, y] : row.captions)
                        expected << caption(44 + input, Names[input],
                            int(Vb::roundHalfEven(x * frame.width / 720)),
                            int(Vb::roundHalfEven(y * frame.height / 576)));
                }
                EXPECT_EQ(press(row.index), expected) << row.index << " at " << frame.width << " " << options;
                // These presets show no single input, so the key editor has nothing to edit and
                // stays disabled.
                EXPECT_FALSE(p.FrameChroma->isEnabled());
            }
        }
    }
}

TEST_F(LayoutButtons, CaptionsOnWideFramesScaleWithTheFrame)
{
    panel().Check2->setChecked(true);
    setFrame({ 1280, 720 });
    // 400 x 1280 / 720 is 711.1 and 375 x 720 / 576 is 468.75, giving 711 and 469.
    EXPECT_TRUE(press(5).contains(caption(46, "INPUT 2", 711, 469)));
    setFrame({ 1920, 1080 });
    EXPECT_TRUE(press(5).contains(caption(45, "STUDIO", 107, 703)));
    // Input 4 stands lower right in the quarters: 380 x 1920 / 720 is 1013.3 and 315 x 1080 / 576
    // is 590.6.
    EXPECT_TRUE(press(25).contains(caption(48, "", 1013, 591))); // an empty name: four blanks
}

TEST_F(LayoutButtons, OnlyThePressedButtonIsMarked)
{
    frmMontages& p = panel();
    // Button 20 is pressed first so that the loop also proves it goes back to state 1 once button
    // 3 takes the mark, state 2.
    p.StyleButton1[20]->click();
    p.StyleButton1[3]->click();
    for (int i = 0; i < frmMontages::LayoutButtons; ++i)
        EXPECT_EQ(p.StyleButton1[size_t(i)]->State(), i == 3 ? 2 : 1) << i;
}

// Input 3 alone: its key loaded into the editor, its background selected in
// the list and put under it full frame, the layers below it left alone.
TEST_F(LayoutButtons, SingleInputViewShowsTheInputKeyedOverItsBackground)
{
    // Two pictures, with the wanted one second by name, so selecting it cannot be mistaken for the
    // list's first row.
    writePicture("Pellior3/Backgrounds/B-Blue.jpg", Qt::blue);
    writePicture("Pellior3/Backgrounds/A-Red.jpg", Qt::red);
    // Index 2 is input 3, whose background is layer 6 and video layer 7. The colour is stored as
    // text and reaches the player as a number.
    Settings.live.ChromaImage[2] = "C:\\Pellior3\\Backgrounds\\B-Blue.jpg";
    Settings.live.ChromaColor[2] = "255";
    Settings.live.ChromaTolerance[2] = 40;
    frmMontages& p = panel();
    // A preset is pressed first to disable the key editor; otherwise finding it enabled later
    // would prove nothing.
    p.StyleButton1[30]->click();
    EXPECT_FALSE(p.FrameChroma->isEnabled());
    p.Check2->setChecked(true);
    setFrame({ 1280, 720 });
    // Hiding starts at 6, so the layers of inputs 1 and 2 get no call. The background is loaded,
    // sized and shown before the video gets its key and is shown, then both are set full frame.
    // Here the input's own caption is written first and the other three are emptied after it.
    EXPECT_EQ(press(2),
        (clearCaptions({ 46, 47, 48, 45 }) + hide(6)
            + QStringList { "SetPictureLayer(6, Picture(32x24), 0, 0, -1, 255, 0, 0)",
                "SetLayerRect(6, 0, 0, 1280, 720, 1280, 720)", "SetLayerAlpha(6, 255)",
                "SetChromaKey(7, 255, 40)", "SetLayerAlpha(7, 255)",
                "SetLayerRect(6, 0, 0, 1280, 720, 1280, 720)", "SetLayerRect(7, 0, 0, 1280, 720, 1280, 720)",
                caption(47, "FIELD CAM", 71, 469) }
            + clearCaptions({ 45, 46, 48 })));
    EXPECT_TRUE(p.FrameChroma->isEnabled());
    EXPECT_EQ(p.lblChromaLayer->text(), "3");
    EXPECT_EQ(p.lbltolerance->text(), "40");
    EXPECT_EQ(p.swatchColour(), 255);
    EXPECT_EQ(p.lblBackImage->text(), "C:\\Pellior3\\Backgrounds\\B-Blue.jpg");
    EXPECT_EQ(p.File1->currentItem()->text(), "B-Blue.jpg");
    // JPEG does not keep colours exactly, so the test asks for a strong blue and not for the full
    // 255.
    EXPECT_GT(player().layer(6)->picture.pixelColor(0, 0).blue(), 200); // the blue background
    // Input 1 empties the other captions first.
    EXPECT_EQ(press(0).mid(4 + 9 + 7), clearCaptions({ 46, 47, 48 }) << caption(45, "STUDIO", 71, 469));
}

TEST_F(LayoutButtons, ABackgroundOutsideTheListKeepsTheSelection)
{
    writePicture("Pellior3/Backgrounds/A-Red.jpg", Qt::red);
    writePicture("Elsewhere/Green.jpg", Qt::green);
    // The picture lies outside the Backgrounds folder that fills the list, so there is no row for
    // it to select.
    Settings.live.ChromaImage[1] = "C:\\Elsewhere\\Green.jpg";
    frmMontages& p = panel();
    p.File1->setCurrentRow(0);
    press(1);
    EXPECT_EQ(p.File1->currentRow(), 0);
    // Layer 4 is input 2's background. Its green shows that the picture is loaded by path,
    // whatever the list has selected.
    EXPECT_GT(player().layer(4)->picture.pixelColor(0, 0).green(), 200); // from the stored path
}

TEST_F(LayoutButtons, ClipViewShowsTheClipFullFrame)
{
    panel().Check2->setChecked(true);
    // The clip view hides no other layer and makes layer 11 opaque before sizing it. Captions are
    // ticked, but the clip has none, so the four are simply emptied a second time.
    EXPECT_EQ(press(4),
        (clearCaptions({ 46, 47, 48, 45 })
            + QStringList { "SetLayerAlpha(11, 255)", "SetLayerRect(11, 0, 0, 720, 576, 720, 576)" }
            + clearCaptions({ 45, 46, 47, 48 })));
}

TEST_F(LayoutButtons, APreviewClickPressesItsInputsButton)
{
    frmMontages& p = panel();
    output();
    takeCalls();
    // The press and release fall on the same point, as a real click does, and sendEvent delivers
    // them at once without an event loop.
    QMouseEvent down(
        QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(p.picPreview[1], &down);
    QCoreApplication::sendEvent(p.picPreview[1], &up);
    EXPECT_EQ(p.StyleButton1[1]->State(), 2);
    // Layer 5 is the video of input 2. Exactly one key call shows that the click ran the button's
    // action once, not just that the button was marked.
    EXPECT_EQ(takeCalls().filter("SetChromaKey(5, ").size(), 1);
}

TEST_F(LayoutButtons, WithNoOutputWindowAPressChangesThePanelOnly)
{
    frmMontages& p = panel();
    // One button of each kind: a single input, the clip, the quarters and the three-way crop.
    for (int index : { 2, 4, 25, 40 })
        p.StyleButton1[size_t(index)]->click();
    EXPECT_EQ(p.StyleButton1[40]->State(), 2);
    EXPECT_EQ(LiveOutput::current(), nullptr);
    // The press must not load the output window by itself, nor show a message about its absence.
    EXPECT_EQ(Forms::find("frmPlay"), nullptr);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(LayoutButtons, CustomButtonOpensTheCustomLayoutWindowModeless)
{
    // Emptying the captions is all this button sends; the layers on air stay as they are while the
    // custom window opens.
    EXPECT_EQ(press(41), clearCaptions({ 46, 47, 48, 45 }));
    QWidget* custom = Forms::find("frmCustomLayout");
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->isVisible());
    EXPECT_FALSE(custom->isModal());
}

// Each button shows its own layout: its slots drawn where they stand in the
// frame, live inputs and the clip apart.
TEST_F(LayoutButtons, EachButtonsFaceShowsTheSlotsOfItsOwnLayout)
{
    frmMontages& p = panel();
    const QSize size = p.StyleButton1[0]->iconSize();
    // On a smaller icon a design rectangle would shrink to a few pixels, mostly border, and its
    // main colour would tell little.
    ASSERT_GE(size.width(), 30);
    QList<QImage> faces;
    // Faces are gathered in button order, so faces[i] belongs to button i.
    for (StyleButton* button : p.StyleButton1) {
        EXPECT_TRUE(button->text().isEmpty());
        ASSERT_FALSE(button->icon().isNull());
        // RGB32 drops the alpha channel, which leaves plain colours to count and compare.
        faces << button->icon().pixmap(size).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The colour most of a design rectangle shows on a face (its border and name aside).
    auto colourIn = [&](int button, QRect design) {
        const QImage& face = faces[button];
        // The rectangle is scaled from 720 x 576 to the face, widened to whole pixels and then
        // drawn in by one on each side to keep the border out of the count.
        const QRect at = QRectF(design.x() * face.width() / 720.0, design.y() * face.height() / 576.0,
            design.width() * face.width() / 720.0, design.height() * face.height() / 576.0)
                             .toAlignedRect()
                             .adjusted(1, 1, -1, -1);
        QMap<QRgb, int> counts;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                ++counts[face.pixel(x, y)];
        QRgb most = 0;
        // Keys run in ascending order and only a larger count replaces the choice, so the lower
        // colour value wins a tie.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most)) most = it.key();
        return QColor(most);
    };
    const QColor input = MontageFaces::inputColour(), clip = MontageFaces::clipColour(),
                 frame = MontageFaces::frameColour();
    EXPECT_EQ(colourIn(2, { 0, 0, 720, 576 }), input); // input 3 alone
    EXPECT_EQ(colourIn(4, { 0, 0, 720, 576 }), clip); // the clip alone
    // 26: inputs 1-3 and the clip in quarters, the frame between them.
    const auto quad = MontageLayouts::designSlots(MontageLayout::Position4, 0, false);
    EXPECT_EQ(colourIn(26, quad[0]), input);
    EXPECT_EQ(colourIn(26, quad[2]), input);
    EXPECT_EQ(colourIn(26, quad[3]), clip);
    // The boxed quarters begin 80 units from the left, so this strip crosses no slot.
    EXPECT_EQ(colourIn(26, { 0, 0, 80, 576 }), frame);
    // 8: input 1 beside the clip; 9: input 2 beside input 1.
    const auto pair = MontageLayouts::designSlots(MontageLayout::Position2, 0, false);
    // pair[1] is the right-hand slot, which takes the second source of the pair.
    EXPECT_EQ(colourIn(8, pair[1]), clip);
    EXPECT_EQ(colourIn(9, pair[1]), input);
    // 30: input 2 full frame with the clip inset.
    const auto inset = MontageLayouts::designSlots(MontageLayout::Position2PIP, 0, false);
    // The boxed inset starts at 368, so the left half of the frame shows the main input alone.
    EXPECT_EQ(colourIn(30, { 0, 0, 360, 576 }), input);
    EXPECT_EQ(colourIn(30, inset[1]), clip);
    // Different layouts, different faces.
    EXPECT_NE(faces[5], faces[25]);
    // Two crops against three: the faces must differ although both layouts fill the whole frame.
    EXPECT_NE(faces[37], faces[40]);
}
