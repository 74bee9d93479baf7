// The slot geometry of the preset montages on the recording player.
#include "montage/MontageLayouts.h"

#include "media/CadmerDouble.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Runs each preset layout function on a fresh recording player and compares the SetLayerRect and
// SetLayerAlpha calls it makes. The Layouts table binds every layout to fixed layers, and the
// tests pick entries from it by name. Call order and the rectangles at 720 x 576 are pinned first;
// the wide frames are then checked against those rectangles scaled up, and a few figures worked by
// hand guard against an error shared by both sides. This overload lets a failed comparison print a
// QString as readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using namespace MontageLayouts;

// Sd is the design frame, where both scale factors are 1. The sizes must be floating point: in
// whole numbers 1280 / 720 would be 1 and Hd would not be scaled in width.
constexpr VideoFrame Sd { 720, 576 }, Hd { 1280, 720 }, FullHd { 1920, 1080 };

using Layout = std::function<void(Cadmer&, const VideoFrame&)>;

// Slots use video layers 3, 5, 7, 9 over backgrounds 2, 4, 6, 8.
struct Case {
    // Serves both as the key for layoutNamed and as the label in failure messages.
    const char* name;
    Layout run;
};
// The video layers come first in each call, then the backgrounds in the same slot order. The
// number after them is 0 for boxed; 1, -1 and 7 are used for stretched, so the table also holds
// the layouts to treating values other than 0 alike. The last flag of Position3PIP is Box It.
const std::vector<Case> Layouts {
    { "Position2 boxed", [](Cadmer& p, const VideoFrame& f) { Position2(p, f, 3, 5, 2, 4, 0); } },
    { "Position2 stretched", [](Cadmer& p, const VideoFrame& f) { Position2(p, f, 3, 5, 2, 4, 1); } },
    { "Position4 boxed", [](Cadmer& p, const VideoFrame& f) { Position4(p, f, 3, 5, 7, 9, 2, 4, 6, 8, 0); } },
    { "Position4 stretched",
        [](Cadmer& p, const VideoFrame& f) { Position4(p, f, 3, 5, 7, 9, 2, 4, 6, 8, -1); } },
    { "Position3PIP boxed",
        [](Cadmer& p, const VideoFrame& f) { Position3PIP(p, f, 3, 5, 7, 2, 4, 6, 0, false); } },
    { "Position3PIP stretched",
        [](Cadmer& p, const VideoFrame& f) { Position3PIP(p, f, 3, 5, 7, 2, 4, 6, 1, false); } },
    { "Position3PIP boxed, Box It",
        [](Cadmer& p, const VideoFrame& f) { Position3PIP(p, f, 3, 5, 7, 2, 4, 6, 0, true); } },
    { "Position3PIP stretched, Box It",
        [](Cadmer& p, const VideoFrame& f) { Position3PIP(p, f, 3, 5, 7, 2, 4, 6, 7, true); } },
    { "Position2PIP boxed", [](Cadmer& p, const VideoFrame& f) { Position2PIP(p, f, 3, 5, 2, 4, 0); } },
    { "Position2PIP stretched", [](Cadmer& p, const VideoFrame& f) { Position2PIP(p, f, 3, 5, 2, 4, 1); } },
    { "Position2CROP", [](Cadmer& p, const VideoFrame& f) { Position2CROP(p, f, 3, 5, 2, 4); } },
    { "Position3CROP", [](Cadmer& p, const VideoFrame& f) { Position3CROP(p, f, 3, 5, 7, 2, 4, 6); } },
};

// A new player for each run means no call of an earlier layout can show up in the result.
QStringList run(const Layout& layout, const VideoFrame& frame)
{
    CadmerDouble player;
    layout(player, frame);
    return player.takeCalls();
}

// Drops the alpha calls and keeps the order, so index 0 is the first slot's video, 1 its
// background, 2 the second slot's video and so on.
QStringList rectsOnly(const QStringList& calls) { return calls.filter("SetLayerRect"); }

// The name must be one in Layouts, since the search result is used without a check for the end.
// Names are compared as QString because == on two char pointers would compare addresses.
const Case& layoutNamed(const char* name)
{
    return *std::find_if(
        Layouts.begin(), Layouts.end(), [&](const Case& c) { return QString(c.name) == name; });
}

}

TEST(MontageLayouts, SlotsAreSizedThenShownVideoFirstInSlotOrder)
{
    // Each slot makes four calls, rectangle and alpha for its video, then the same for its
    // background. The whole list is compared, so a change in order fails as well as a change in
    // figures.
    EXPECT_EQ(run(layoutNamed("Position2 boxed").run, Sd),
        QStringList({ "SetLayerRect(3, 24, 120, 320, 256, 720, 576)", "SetLayerAlpha(3, 255)",
            "SetLayerRect(2, 24, 120, 320, 256, 720, 576)", "SetLayerAlpha(2, 255)",
            "SetLayerRect(5, 368, 120, 320, 256, 720, 576)", "SetLayerAlpha(5, 255)",
            "SetLayerRect(4, 368, 120, 320, 256, 720, 576)", "SetLayerAlpha(4, 255)" }));
    // The main slot of an inset layout is shown before it is sized; Box It moves its video only.
    EXPECT_EQ(run(layoutNamed("Position3PIP boxed, Box It").run, Sd).mid(0, 4),
        QStringList({ "SetLayerAlpha(3, 255)", "SetLayerRect(3, 0, 120, 360, 286, 720, 576)",
            "SetLayerRect(2, 0, 0, 720, 576, 720, 576)", "SetLayerAlpha(2, 255)" }));
    // A clip slot passes its one layer twice.
    CadmerDouble player;
    // Layer 11 stands as both video and background of the second slot, so its two calls appear
    // twice in a row. The first four calls belong to the first slot and are skipped below.
    Position2(player, Sd, 3, 11, 2, 11, 0);
    EXPECT_EQ(player.takeCalls().mid(4),
        QStringList({ "SetLayerRect(11, 368, 120, 320, 256, 720, 576)", "SetLayerAlpha(11, 255)",
            "SetLayerRect(11, 368, 120, 320, 256, 720, 576)", "SetLayerAlpha(11, 255)" }));
}

// Every slot's design rectangle, read at 720 x 576 where a unit is a pixel:
// video then background of each slot in slot order.
TEST(MontageLayouts, DesignRectangles)
{
    // Expands one rectangle per slot into the two lines expected of it, video then background. It
    // takes four rectangles at most, the length of the layer lists; source is the whole frame
    // unless a crop passes its narrower share.
    const auto pairs = [](std::initializer_list<const char*> rects, const char* source = "720, 576") {
        QStringList lines;
        const QList<int> video { 3, 5, 7, 9 }, background { 2, 4, 6, 8 };
        int slot = 0;
        for (const char* rect : rects) {
            lines << QString("SetLayerRect(%1, %2, %3)").arg(video[slot]).arg(rect, source)
                  << QString("SetLayerRect(%1, %2, %3)").arg(background[slot]).arg(rect, source);
            ++slot;
        }
        return lines;
    };
    // Similar layouts do not share their figures: a stretched half is 286 high in Position2 but
    // 288 in Position2PIP, and the lower stretched row starts at 264 in Position4 but at 288 in
    // Position3PIP. With Box It the first line, the main video, is replaced and its background
    // stays full frame.
    const std::vector<std::pair<const char*, QStringList>> expected {
        { "Position2 boxed", pairs({ "24, 120, 320, 256", "368, 120, 320, 256" }) },
        { "Position2 stretched", pairs({ "0, 120, 360, 286", "360, 120, 360, 286" }) },
        { "Position4 boxed",
            pairs({ "80, 56, 264, 200", "352, 56, 264, 200", "80, 264, 264, 200", "352, 264, 264, 200" }) },
        { "Position4 stretched",
            pairs({ "0, 0, 360, 288", "360, 0, 360, 288", "0, 264, 360, 288", "360, 264, 360, 288" }) },
        { "Position3PIP boxed", pairs({ "0, 0, 720, 576", "352, 56, 264, 200", "352, 264, 264, 200" }) },
        { "Position3PIP stretched", pairs({ "0, 0, 720, 576", "360, 0, 360, 288", "360, 288, 360, 288" }) },
        { "Position3PIP stretched, Box It",
            QStringList { "SetLayerRect(3, 0, 120, 360, 286, 720, 576)" }
                + pairs({ "0, 0, 720, 576", "360, 0, 360, 288", "360, 288, 360, 288" }).mid(1) },
        { "Position2PIP boxed", pairs({ "0, 0, 720, 576", "368, 120, 320, 256" }) },
        { "Position2PIP stretched", pairs({ "0, 0, 720, 576", "360, 120, 360, 288" }) },
        { "Position2CROP", pairs({ "0, 0, 360, 576", "360, 0, 360, 576" }, "360, 576") },
        { "Position3CROP", pairs({ "0, 0, 240, 576", "240, 0, 240, 576", "480, 0, 240, 576" }, "240, 576") },
    };
    for (const auto& [name, lines] : expected)
        EXPECT_EQ(rectsOnly(run(layoutNamed(name).run, Sd)), lines) << name;
}

// Wider frames scale every layout by their own factors, W / 720 and H / 576,
// rounding halves to even; the source is the frame (a crop's share of it).
TEST(MontageLayouts, WideFramesScaleEveryLayoutByTheirOwnFactors)
{
    // The captures are the layer, then left, top, width and height of the target, then width and
    // height of the source.
    static const QRegularExpression numbers("(\\d+), (\\d+), (\\d+), (\\d+), (\\d+), (\\d+), (\\d+)");
    for (const VideoFrame& frame : { Hd, FullHd }) {
        // For 1280 x 720 the factors are about 1.778 and 1.25, for 1920 x 1080 about 2.667 and
        // 1.875; width and height do not scale alike.
        const double sx = frame.width / 720, sy = frame.height / 576;
        for (const Case& layout : Layouts) {
            QStringList scaled;
            // The expected lines are built from the layout's own result at 720 x 576, which
            // DesignRectangles pins separately.
            for (const QString& line : rectsOnly(run(layout.run, Sd))) {
                const auto m = numbers.match(line);
                const auto at = [&](int i) { return m.captured(i).toDouble(); };
                // How many times the source goes into the frame's width: 1 for a full source, 2
                // for Position2CROP (720 / 360), 3 for Position3CROP (720 / 240).
                const double shareOfWidth = 720 / at(6);
                // The values are doubles, but after rounding they are whole and small enough for
                // arg to print them without a decimal point or exponent. In the default rounding
                // mode nearbyint takes a half to the even neighbour.
                scaled << QString("SetLayerRect(%1, %2, %3, %4, %5, %6, %7)")
                              .arg(m.captured(1))
                              .arg(std::nearbyint(at(2) * sx))
                              .arg(std::nearbyint(at(3) * sy))
                              .arg(std::nearbyint(at(4) * sx))
                              .arg(std::nearbyint(at(5) * sy))
                              .arg(std::nearbyint(frame.width / shareOfWidth))
                              .arg(std::nearbyint(frame.height));
            }
            EXPECT_EQ(rectsOnly(run(layout.run, frame)), scaled) << layout.name << " at " << frame.width;
        }
    }
}

// Figures worked by hand, halves to even included.
TEST(MontageLayouts, WorkedFigures)
{
    // The number is an index into the rectangle calls alone, two for each slot, so 2 is the second
    // slot's video and 6 the fourth's. For Position2 boxed at 1280 wide, 368 becomes 654.2 and
    // then 654, while 320 becomes 568.9 and then 569. Position and size are rounded apart: the
    // third crop starts at 853 although the second, 427 + 427, reaches 854.
    const std::vector<std::tuple<const char*, VideoFrame, int, QString>> cases {
        { "Position2 stretched", Hd, 0, "SetLayerRect(3, 0, 150, 640, 358, 1280, 720)" }, // 357.5 -> 358
        { "Position2 boxed", Hd, 2, "SetLayerRect(5, 654, 150, 569, 320, 1280, 720)" },
        { "Position2 stretched", FullHd, 2, "SetLayerRect(5, 960, 225, 960, 536, 1920, 1080)" },
        { "Position4 stretched", FullHd, 0, "SetLayerRect(3, 0, 0, 960, 540, 1920, 1080)" },
        { "Position4 stretched", FullHd, 6, "SetLayerRect(9, 960, 495, 960, 540, 1920, 1080)" },
        { "Position2PIP boxed", FullHd, 0, "SetLayerRect(3, 0, 0, 1920, 1080, 1920, 1080)" },
        { "Position3CROP", Hd, 2, "SetLayerRect(5, 427, 0, 427, 720, 427, 720)" }, // 426.67 -> 427
        { "Position3CROP", Hd, 4, "SetLayerRect(7, 853, 0, 427, 720, 427, 720)" },
        { "Position2CROP", FullHd, 2, "SetLayerRect(5, 960, 0, 960, 1080, 960, 1080)" },
    };
    // value() gives an empty string for an index past the end, so a layout that makes too few
    // calls fails the comparison instead of stopping the run.
    for (const auto& [name, frame, index, line] : cases)
        EXPECT_EQ(rectsOnly(run(layoutNamed(name).run, frame)).value(index), line)
            << name << " at " << frame.width;
}
