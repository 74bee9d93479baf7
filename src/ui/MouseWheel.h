#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

// Hands the wheel turns over a window, that none of its controls uses, to
// the window's own `MouseWheel` operation. One window is hooked at a time.
namespace MouseWheel {

// The window's operation: key and button flags, wheel distance (positive away
// from the user, 120 a notch) and the pointer's screen position, packed as
// the wheel message packs them.
using Handler = std::function<void(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos)>;

// Hooks `form`, replacing any window hooked before.
void HookWheel(QWidget* form, Handler handler);
void UnhookWheel();
// The window hooked now, or nullptr.
QWidget* hookedWindow();

// A control that does not scroll by the wheel (a grid) hands the turns over
// it to its window, as the system passes a wheel message a control does not
// use up to the parent: the control no longer scrolls by itself, and while
// its window is hooked the turns reach the window's operation.
void PassWheelUp(QWidget* control);

struct Arguments {
    qint32 MouseKeys;
    qint32 Rotation;
    qint32 Xpos;
    qint32 Ypos;
};
// The four values from the key flags, wheel distance and screen position:
// x as its low 16 bits, y as the signed high word of the packed position
// rounded by the way the window has always computed it.
Arguments argumentsFor(qint32 keys, qint32 distance, int x, int y);

}
