#include "SystemPower.h"

#include <QProcess>
#include <cstdlib>

namespace {
SystemPower* installed = nullptr;
}

SystemPower::~SystemPower() = default;

SystemPower& SystemPower::current()
{
    static SystemPowerReal real;
    return installed ? *installed : real;
}

void SystemPower::install(SystemPower* power) { installed = power; }

void SystemPowerReal::powerOff() { QProcess::startDetached(QStringLiteral("systemctl"), { QStringLiteral("poweroff") }); }

void SystemPowerReal::endProgram() { std::_Exit(0); }
