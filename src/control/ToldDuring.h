#pragma once

#include "ControlProgram.h"

#include <functional>

// What `step` told the operator: a control that shows a message did not do
// what was asked, and the message is the reason.
ControlProgram::Outcome toldDuring(const std::function<void()>& step);
