/*
 * Translates Qt key codes by range and table: letters and digits already equal their capital
 * character in Qt, and function keys keep their distance from F1, so F5 gives 112 + 4 = 116.
 */
#include "VirtualKey.h"

#include <Qt>

namespace VirtualKey {

int fromQt(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Space:
        return Space;
    case Qt::Key_Delete:
        return Delete;
    case Qt::Key_Left:
        return Left;
    case Qt::Key_Up:
        return Up;
    case Qt::Key_Right:
        return Right;
    case Qt::Key_Down:
        return Down;
    default:
        return 0;
    }
}

}
