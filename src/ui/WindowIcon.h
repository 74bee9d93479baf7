#pragma once

#include <QString>

class QIcon;
class QWidget;

namespace IconMain {

// The program's icon resource `iconName` ("AAA") at 48, 32 and 16 pixels;
// an empty icon when there is no such resource.
QIcon icon(const QString& iconName);

// Gives `window` the icon and, when `alsoOwner` is set, the top window of its
// owner chain first.
void SetIcon(QWidget* window, const QString& iconName, bool alsoOwner);

}
