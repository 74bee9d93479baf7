#pragma once

// Ties the operator window's openers to the tools' windows: its Mark In/Out
// button and the grid's key M open the mark dialog in library and row mode;
// "Random" shows the filler order and "All Formats" turns that window into
// the format list.
namespace OperatorHooks {
void install();
}
