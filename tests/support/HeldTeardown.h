#pragma once

#include "media/MpvTeardown.h"

#include <functional>

// Runs `hook` on the players' teardown thread before each player it ends,
// for as long as it lives; at its end every player handed over has ended.
struct HeldTeardown {
    explicit HeldTeardown(std::function<void()> hook) { MpvTeardown::setHookForTests(std::move(hook)); }
    ~HeldTeardown()
    {
        MpvTeardown::waitForAll();
        MpvTeardown::setHookForTests({});
    }
    HeldTeardown(const HeldTeardown&) = delete;
    HeldTeardown& operator=(const HeldTeardown&) = delete;
};
