#pragma once
// The on-air benchmarks' programme at the shipped output size.
#include <QString>

constexpr int OnAirWidth = 720;
constexpr int OnAirHeight = 576;

// 30 s of 720x576 25 fps moving picture with grain and a tone, made once and
// kept between runs.
QString onAirClip576();
