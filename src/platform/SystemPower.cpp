#include "SystemPower.h"

#include "FileWriteQueue.h"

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

void SystemPowerReal::endProgram()
{
    // What the writer has in line is on disk or kept beside first, as at a stop signal; a drive
    // that hangs does not hold the end for good.
    FileWriteQueue::finishWithin(EndWaitsForWrites);
    std::_Exit(0);
}
