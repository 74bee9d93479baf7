#pragma once

#include <QString>
#include <array>
#include <optional>

// The twenty boxes of the positioning screen, by index.
namespace PositionBox {
enum : int {
    NewsLines,
    Clock,
    WeatherBox,
    BreakingNews,
    Logo1,
    Logo2,
    Logo3,
    Logo4,
    Captions,
    Movie,
    Scala,
    PictureInPicture,
    CricketScore,
    ComingUp,
    PollBox,
    Watermark,
    NowBoxText,
    NowBoxBG,
    BackInText,
    BackIn,
};
constexpr int Count = 20;
// The names the screen prints on its boxes and in its table.
QString caption(int box);
}

// The texts of the positioning screen's table: top and left of every box and
// the sizes of the movie and picture-in-picture boxes, in output pixels.
struct PositionLabels {
    PositionLabels();
    std::array<QString, PositionBox::Count> top, left;
    QString movieWidth, movieHeight, pipWidth, pipHeight;
};

namespace OverlayPositions {

// A position kept by the screen as text: its leading decimal number (0 when
// there is none). Every reader rounds it to its field, halves to even.
double number(const QString& text);
// A single-precision position as the screen's labels show it ("604", "857.3333").
QString labelText(float value);

// The stored positions as the screen shows them when it opens: whole
// numbers, SCALATOP with its fraction.
PositionLabels storedLabels();

// Writes the 37 position keys in the program's order, the edition's
// settings file first, then the logo file, then the edition's file again,
// each key followed by its field, from the labels' texts. A movie size that
// reads 0 becomes the output size and a picture-in-picture size that reads 0
// becomes 160 x 120, in the labels too. Returns what the operator is told
// when nothing was saved (a number too large for its field, a file that
// cannot be written), else empty text.
QString SavePositions(PositionLabels& labels);

// Where "&Defaults" puts the boxes for an output of width class
// `resolution`: screen pixels (half the output's), single precision. A box
// without a place, or without a left, keeps what it has.
struct DefaultPlace {
    float top = 0;
    std::optional<float> left;
};
struct DefaultLayout {
    std::array<std::optional<DefaultPlace>, PositionBox::Count> places;
    QString movieWidth, movieHeight, pipWidth, pipHeight;
};
DefaultLayout defaultLayout(int resolution, double videoFrameWidth, double videoFrameHeight);

}
