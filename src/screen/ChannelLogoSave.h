#pragma once

#include "core/LogoFields.h"

#include <QString>
#include <array>

// What the logo window holds when Save is pressed: index 0-3 logos 1-4,
// index 4 the watermark. Texts as the boxes show them; positions in output
// pixels (the position block's place times ten).
struct ChannelLogoForm {
    bool liveOnlyLogo4 = false;
    std::array<bool, LogoCount> show {};
    std::array<bool, 4> timeBased {};
    std::array<QString, LogoCount> fileName;
    std::array<QString, LogoCount> height, width;
    std::array<bool, LogoCount> hideForBreaks {};
    std::array<qint32, LogoCount> top {}, left {};
    std::array<QString, 4> interval;
    std::array<QString, LogoCount> transparency; // index 4: WMARKTRANS
    bool seeThroughWhite = false;
    std::array<QString, 4> templateText;
};

// The Save of the logo window: every key of chlogo.ini with its field.
namespace ChannelLogoSave {

// A logo's opacity is stored only as 1 to 255: 0, a negative number and one
// above 255 become "255". The watermark's 0 becomes "100"; any other
// watermark text is stored as typed (the player limits it).
QString correctedLogoOpacity(const QString& text);
QString correctedWatermarkOpacity(const QString& text);

// Corrects the opacities in `form`, then writes the 54 keys in the
// program's order into DataFolder\chlogo.ini, each with its field. Returns
// what the operator is told when nothing was saved: a logo ticked without a
// file ("Please select Logo 3"), a number too large for its field, or a file
// that cannot be written; empty text once everything is saved.
QString save(ChannelLogoForm& form);

}
