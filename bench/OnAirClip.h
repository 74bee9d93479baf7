#pragma once
// The on-air benchmarks' programme and output window.
#include <QSize>
#include <QString>

class CadmerPlayer;
class frmPlay;

// The shipped output size.
constexpr QSize OnAirSize(720, 576);

// 30 s of 25 fps moving picture with grain and a tone at `size`, made once
// and kept between runs.
QString onAirClip(QSize size = OnAirSize);

// Shows `output` at `size` with its player control `player`, as the
// window's load leaves it: the coming-up list waits until it is wanted.
void showOnAirOutput(frmPlay& output, CadmerPlayer& player, QSize size = OnAirSize);
