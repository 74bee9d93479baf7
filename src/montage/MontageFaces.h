#pragma once

#include <QPixmap>

// The faces of the live views panel's layout buttons: a small picture of the
// output frame with each slot of the button's own layout drawn in place and
// named by its source (1-4 the live inputs, C the clip).
namespace MontageFaces {
// Colours of a face: the frame, a live input's slot, the clip's slot.
QColor frameColour();
QColor inputColour();
QColor clipColour();

// The face of layout button `index` (0-41) at `size`: the single views (0-3)
// and the clip view (4) fill the frame, the presets (5-40) show their boxed
// slots, the custom layout (41) the rectangles it holds.
QPixmap face(int index, QSize size);
}
