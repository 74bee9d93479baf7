#pragma once

#include <QString>

// The values of a strip ad's 120-character layout text, one per column, as
// the ad files store them: numbers by their leading digits (0 when a column
// holds none), texts without their padding. The scroll band reads them and
// applies its own defaults; the ad builder writes them (ads/AdLayoutString).
struct StripAdLayout {
    int GraphicHeight = 0; // columns 1-3, pixels
    bool OverlapFlag = false; // column 4 "Y": a Flash graphic keeps its own size
    int StripTop = 0; // 5-8
    int ScrollSpeed = 0; // 10-11, -9 to 10
    int StripLeft = 0; // 13-17
    int StripWidth = 0; // 19-23
    int StripHeight = 0; // 25-29
    QString JpgStripFile; // 31-54: the picture that rolls in place of text
    int TextBoxHeight = 0; // 55-58
    int GraphicTop = 0; // 59-62
    int TextTop = 0; // 63-66
    int GraphicAlpha = 0; // 67-69
    int TextAlpha = 0; // 70-72
    bool UtfFlag = false; // 73 "1": the text is the one line of the .mt.UTF file
    QString UtfFontName; // 74-109
    qint32 UtfColour = 0; // 110-117, 0x00BBGGRR
    int UtfFontSize = 0; // 118-119
    bool UtfBold = false; // 120 "1"

    bool operator==(const StripAdLayout&) const = default;
};
