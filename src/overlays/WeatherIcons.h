#pragma once

#include <QImage>

// The 36 condition pictures of the weather box, 50 x 50 pixels, in the order
// of the condition list, drawn from each condition's parts (sun or moon,
// clouds, rain, snow, lightning, fog, wind). An index outside 0-35 gives the
// picture of index 0, "no report".
namespace WeatherIcons {

QImage icon(int index);

}
