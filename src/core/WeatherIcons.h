#pragma once

#include <QImage>

// The picture of each weather condition (WeatherConditions), 50 x 50 pixels on
// a transparent ground, drawn from a few shapes: sun or moon, clouds, what
// falls from them and what stands in the air. The weather editor and the
// weather box on air show the same set.
namespace WeatherIcons {

constexpr int Size = 50;

// Picture `index`; an index outside 0-35 gives picture 0.
QImage picture(int index);

}
