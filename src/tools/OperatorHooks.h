#pragma once

// What the tools add to the operator window: the shortcut bar loads with it,
// and "All Formats" turns the random list window into the format list.
namespace OperatorHooks {
void install();
}
