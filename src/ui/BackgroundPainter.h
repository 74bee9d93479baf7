#pragma once

#include "ColorMath.h"

#include <QtGlobal>

class QWidget;

// Backgrounds for standard controls: every pixel a hooked control paints in
// its own background colour is replaced by a solid colour, a tiled picture,
// a gradient or a gradient that pulses on a timer. The settings live in the
// control's own properties, read afresh at every paint:
//   "MyStyle"            0 solid, 1 tiled picture, 2 gradient, 3 fading gradient
//   "MySolidColor"       style 0 colour (0x00BBGGRR)
//   "MyPicture"          style 1 picture (QPixmap or QImage)
//   "MyGradientColor1/2" styles 2 and 3
//   "MyGradientDir"      0 left to right, 1 top to bottom
//   "MyFadeTime"         style 3: the fade level's step per tick
// A property never set reads as 0. One fade state serves every control.
namespace SubClassControl {
void SetStyle(QWidget* control, int style);
// Stores the colour with a system-colour reference resolved now.
void SetSolidColor(QWidget* control, qint32 color);
// Starts painting the control's background; a second hook changes nothing.
void HookControl(QWidget* control);
// A colour with the high bit set names a system colour by its low bits.
qint32 TranslateColor(qint32 color);
using CPICKERmodColor::FadeColor;

// The fade timer's tick for a style-3 control (stops the timer for any other style).
void FadeTick(QWidget* control);
int FadeLevel();
bool FadeTimerActive(QWidget* control);
}
