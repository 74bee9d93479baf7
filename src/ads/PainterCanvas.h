#pragma once

#include <QString>
#include <array>

class QImage;

// How the banner painter draws: a gradient background, optionally a pattern
// over it, then nine text layers. Window-free, so the window and the
// benchmarks paint the same picture.
namespace PainterCanvas {

// Red, green and blue parts of a colour, as the gradient painters use them.
struct Rgb {
    qint32 red = 0;
    qint32 green = 0;
    qint32 blue = 0;
};

// The parts of a 24-bit colour 0x00BBGGRR.
Rgb SplitColour(qint32 colour);

// One line per pixel row (top to bottom) or column (left to right), D + 1
// lines for a picture D pixels high or wide; line k has the colour
// from + k x (to - from) / D, each part rounded half to even, so the last
// line falls just outside the picture. A picture of height or width 0 keeps
// the steps at 0 and draws nothing visible.
void DrawTopBottomGradient(QImage& picture, const Rgb& from, const Rgb& to);
void DrawLeftRightGradient(QImage& picture, const Rgb& from, const Rgb& to);

struct TextLayer {
    QString text;
    QString fontName;
    double points = 12;
    bool bold = false;
    bool italic = false;
    qint32 colour = 0;
    int x = 0;
    int y = 0;
};

struct Scene {
    bool topToBottom = true;
    int pattern = 0; // 1 to 100 to lay a pattern over the gradient, 0 for none
    Rgb from;
    Rgb to;
    std::array<TextLayer, 9> layers;
};

// The whole picture anew: the gradient, the pattern stretched over it (its
// transparent pixels let the gradient through), the layers 1 to 9 in turn,
// each text's top-left corner at its position, without a background box.
void paint(QImage& picture, const Scene& scene);

}
