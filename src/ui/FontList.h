#pragma once

namespace SharedHelpers {

// Reads the screen fonts into FontNames and FontCount (SharedFields.h),
// replacing what they held.
void LoadFontList();

}
