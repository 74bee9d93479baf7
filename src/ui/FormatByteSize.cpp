/*
 * Turns a byte count into short text by trying units from largest to smallest, rounding the figure
 * as it goes.
 */
#include "ui/FormatByteSize.h"

#include "platform/VbValue.h"

#include <array>
#include <cmath>

double RoundSizeFigure(double figure)
{
    const int decimals = figure < 10 ? 2 : figure < 100 ? 1 : 2;
    // Going back to a double drops trailing zeros, so "1.50" prints as 1.5.
    return QString::number(figure, 'f', decimals).toDouble();
}

QString FormatByteSize(double bytes)
{
    static constexpr std::array<const char*, 9> units { "Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB",
        "YB" };
    for (int i = int(units.size()) - 1; i >= 0; --i) {
        const double unit = std::pow(1024.0, i);
        if (unit <= bytes)
            return Vb::Str(RoundSizeFigure(bytes / unit)).trimmed() + u' ' + QLatin1String(units[size_t(i)]);
    }
    return {};
}
