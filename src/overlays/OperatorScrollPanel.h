#pragma once

#include <QString>

// The scroll controls of the operator window's on-air panel as the scroll
// band changes them: the Start/Stop caption, the buttons it locks, the cover
// laid over the window while the output starts, and Exit. Controls the
// window does not have (or a window not loaded) are left alone.
namespace OperatorScrollPanel {

void setScrollButtonCaption(const QString& caption); // cmdStartStopScrolls
// cmdStartStopScrolls, cmdRefreshScrolls and cmdNextScroll.
void setScrollButtonsEnabled(bool enabled);
// cmdNextScroll, txtgoto and cmdScrollGoto: what the outside signage player cannot do.
void setGotoControlsEnabled(bool enabled);
// PictureCover hidden and cmdExit enabled: the output has started.
void releaseCover();

}
