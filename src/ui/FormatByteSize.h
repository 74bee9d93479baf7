#pragma once

#include <QString>

// A byte count as the operator reads it: "1023 Bytes", "1.5 KB", "117.74 MB".
// The largest unit not above the count is used; below one byte the text is empty.
QString FormatByteSize(double bytes);

// The figure shown before the unit: two decimals below 10, one below 100, and
// the default two at 100 and above.
double RoundSizeFigure(double figure);
