#pragma once
// The on-air benchmarks' programme and output window at the shipped output size.
#include <QString>

class CadmerPlayer;
class frmPlay;

constexpr int OnAirWidth = 720;
constexpr int OnAirHeight = 576;

// 30 s of 720x576 25 fps moving picture with grain and a tone, made once and
// kept between runs.
QString onAirClip576();

// Shows `output` at that size with its player control `player`, as the
// window's load leaves it: the coming-up list waits until it is wanted.
void showOnAirOutput(frmPlay& output, CadmerPlayer& player);
