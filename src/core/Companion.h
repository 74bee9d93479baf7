#pragma once

#include <QString>

// The companion program Kestrun, installed beside the program. It is started
// from the program folder when present and not yet running, and tracked by its
// process id (kept in a small file, so that a later run finds a companion an
// earlier run left going). Only the process so tracked is ever closed.
namespace Companion {

// The companion's executable in the program folder.
QString executablePath();

// Starts the companion unless it runs already; silent on every failure.
void LaunchKestrun();

// Asks the tracked companion to end (terminate), and kills it when it is
// still running after `graceMs`. Silent when none is tracked.
void CloseKestrun(int graceMs = 2000);

// The process id of the tracked companion while it runs, else 0.
qint64 runningPid();

}
