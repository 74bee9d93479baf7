#pragma once

class frmMontages;

// What a press of layout button `index` (0-41) of the live views panel does:
// the common steps (stretch flag, caption scale, captions emptied, pressed
// button marked, chroma frame enabled for the single views), then the single
// view of an input (0-3), the clip full frame (4), a preset montage (5-40) or
// the custom layout window (41). With no output window open only the panel changes.
void pressLayoutButton(frmMontages& panel, int index);
