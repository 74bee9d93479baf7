#pragma once

class QString;

namespace SharedHelpers {

// Reads the screen fonts into FontNames and FontCount (SharedFields.h),
// replacing what they held.
void LoadFontList();

// True when text set in `family` is drawn in that family, or in a face the
// system's font matching puts in its place as metric-compatible (Arial drawn
// through Liberation Sans). A fallback of another shape does not count. Every
// check of a chosen font asks this, not the font list, which names no alias.
bool FontAvailable(const QString& family);

}
