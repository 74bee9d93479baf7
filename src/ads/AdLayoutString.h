#pragma once

#include "overlays/StripAdLayout.h"

// The 120-character layout text of a strip ad (record 1 of the ad file, and
// the settings key ScrollPos as the default layout of new ads).
namespace AdLayoutString {

constexpr int Length = 120;

// Splits a stored layout text by its columns: numbers by their leading
// digits (blanks read 0), texts trimmed. A short text reads blanks past its end.
StripAdLayout read(const QString& text);

// The ad builder's layout controls as they hold their values (texts), and
// the check boxes and font they read.
struct Controls {
    QString labelHeight; // graphic height
    bool chkOverlap = false;
    QString lblScrollLevel; // strip top
    QString txtScrollSpeed;
    QString lblScLeft, lblScWidth, lblScrollBoxHeight;
    QString lblJPGSCROLL; // the JPG strip file
    QString lblTextBoxHeight;
    QString Label6; // graphic top
    QString Label5; // text top
    QString lblAlphaG, lblAlphaT;
    bool chkUnicode = false;
    QString cmbFont;
    QString lblutfcolor;
    double fontSize = 0;
    bool fontBold = false;
};

// The layout text of the builder's values. First the writer's rules, which
// also change the controls so they show what is stored: speed 0 or above 10
// becomes 2 and is kept within -9..10 as two characters ("05", "-3"); a strip
// top below the frame (above `videoFrameHeight`) becomes 500; alphas and the
// text band height are kept to their columns, then 0 becomes 250 (alphas) and
// 50 (band height), so a save of what was opened stores the same; the JPG
// strip name is padded (or cut) to 24 characters. Every other number is kept within its column's digits and
// the font name and colour are cut to their columns, so no column can shift
// the ones after it. Always exactly 120 characters.
QString MakeAStringOfScrollPositionVars(Controls& controls, double videoFrameHeight);

}
