#pragma once

// The key codes the program's key handlers take: letters and digits as their
// capital character, Space 32, Delete 46, F1-F12 112-123, the arrows 37-40.
// Shift, Ctrl and Alt are not part of the code.
namespace VirtualKey {

enum : int { Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46, F1 = 112 };

// The code of a Qt key (Qt::Key), or 0 for a key without one here.
int fromQt(int qtKey);

}
