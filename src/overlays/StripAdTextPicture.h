#pragma once

#include <QImage>

class QTextDocument;

// The picture in which a strip ad's text rolls across the band: as wide as
// the text's end point (|Int(endPoint)|) plus the frame width twice, with the
// text drawn from x = frameWidth, so that the picture shows only background
// both when placed at x 0 and when its right end reaches the left edge. The
// text is laid out by the program's one rich-text renderer at 15 twips a
// pixel, as the ad builder measured its end point. A damaged end point or
// height is kept to a picture of at most MostPixels.
namespace StripAdTextPicture {

// A damaged end point or height cannot make the picture take more than this
// (24 MB): a long ad at 1920 pixels takes a few million. Past 32 MB every
// picture is mapped afresh from the system, which alone holds the output
// for hundreds of milliseconds on a busy machine.
constexpr double MostPixels = 6.0 * 1024 * 1024;

int width(double endPoint, int frameWidth);
QImage render(const QTextDocument& text, double endPoint, int frameWidth, int height, qint32 backColour);

}
