#pragma once

#include <chrono>

// Switching the machine off and ending the program at once, for the
// scheduled shutdown of an unattended channel PC. The real one registers
// itself at start-up; tests install a double and never power anything off.
class SystemPower {
public:
    virtual ~SystemPower();
    // Asks the system to power off now.
    virtual void powerOff() = 0;
    // Ends the program once the file writer is done (within a bound): no window's unload runs.
    virtual void endProgram() = 0;

    // The one in use; the real one unless a double was installed.
    static SystemPower& current();
    // nullptr returns to the real one.
    static void install(SystemPower* power);
};

class SystemPowerReal : public SystemPower {
public:
    static constexpr std::chrono::seconds EndWaitsForWrites { 10 };
    void powerOff() override;
    void endProgram() override;
};
