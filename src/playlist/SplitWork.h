#pragma once

#include <functional>

// Runs `work(first, end)` over the indexes 0..count-1 in a few ranges at
// once, on this thread and the pool's, and returns when all are done. A
// short count runs on this thread alone. An error any range raised is raised
// here, once every range has finished.
void splitWork(int count, const std::function<void(int first, int end)>& work);
