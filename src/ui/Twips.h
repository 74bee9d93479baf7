#pragma once

#include <QtGlobal>

// Window sizes and places are given in twips, 15 to a pixel.
constexpr int twips(int value) { return qRound(value / 15.0); }
