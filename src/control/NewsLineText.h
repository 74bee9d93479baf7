#pragma once

#include "ControlProgram.h"

// A news line's text set as the operator's quickest path sets it
// (InfoLineText): saved with its measured end point, the line switched on
// and started on it.
namespace NewsLineText {
ControlProgram::Outcome set(int line, const QString& text);
}
