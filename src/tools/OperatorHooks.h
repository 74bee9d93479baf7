#pragma once

// Ties the operator window's openers to the tools' windows: its Mark In/Out
// button and the grid's key M open the mark dialog in library and row mode.
namespace OperatorHooks {
void install();
}
