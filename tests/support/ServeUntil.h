#pragma once

#include <functional>

// Serves events until `done` holds or `timeoutMs` has passed, looking every
// few milliseconds; returns `done()`. For what happens on other threads (mpv,
// child programs, the file writer), which no timer of ours can be driven for.
bool serveUntil(const std::function<bool()>& done, int timeoutMs = 15000);
