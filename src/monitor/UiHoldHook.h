#pragma once

// A test's way to hold the UI thread of the real program: with
// PELLIOR_TEST_HOLD_UI=<n>:<ms> in its environment, the UI thread sleeps
// for <ms> once the n-th entry of the run is on air, as a hung step would
// hold it. Without the variable it does nothing.
class UiHoldHook {
public:
    UiHoldHook();
    void entryStarted();

private:
    int m_entry = 0;
    int m_holdAtEntry = 0;
    int m_holdMs = 0;
};
