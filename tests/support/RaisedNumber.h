#pragma once

#include <functional>

// The number of the runtime error that `call` raises; 0 when it raises none.
int raisedNumber(const std::function<void()>& call);
