#pragma once

class QColor;
class QImage;
class QRect;

// Pixels of `area` of a composed frame close to `colour`: the player's scaling
// and colour conversion blur edges and shades, so near counts as the colour.
int pixelsLike(const QImage& frame, QRect area, const QColor& colour);
