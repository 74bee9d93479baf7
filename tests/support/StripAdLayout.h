#pragma once
// The layout string of a strip ad as the builder saves it for a 576-line output:
// a strip 60 high at 400, text 50 high in a 100-high box, Arial, speed 3.
#include "ads/AdLayoutString.h"

#include <functional>

inline QString stripAdLayout(const std::function<void(AdLayoutString::Controls&)>& adjust = {})
{
    AdLayoutString::Controls c;
    c.labelHeight = "60";
    c.lblScrollLevel = "400";
    c.txtScrollSpeed = "3";
    c.lblScWidth = "720";
    c.lblScrollBoxHeight = "100";
    c.lblTextBoxHeight = "50";
    c.cmbFont = "Arial";
    if (adjust) adjust(c);
    return AdLayoutString::MakeAStringOfScrollPositionVars(c, 576);
}
