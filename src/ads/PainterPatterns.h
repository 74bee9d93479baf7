#pragma once

#include <QSize>

class QImage;

// The painter's 100 background patterns, drawn by the program itself: banner
// backgrounds of 468 x 60 pixels, except 13 (465 x 58), 3 and 56 (468 x 58)
// and 14 to 17 (728 x 90). Patterns 42 and 85 have transparent pixels.
namespace PainterPatterns {

constexpr int Count = 100;

QSize sizeOf(int number);
// Pattern `number` (1 to 100) at its own size; drawn once, then kept.
const QImage& picture(int number);
// The pattern stretched to `size`; the last few sizes asked for are kept.
const QImage& stretched(int number, QSize size);

}
