#pragma once

#include <QStringList>

// Installs every subsystem's windows and the real objects behind the output
// window's links, as the program runs them. The program's main and the
// whole-program tests share it, so the tests run what goes on air.
void registerProgramAtStartUp();

// Before anything starts a thread or a child: the service manager's words
// (NOTIFY_SOCKET, WATCHDOG_USEC, WATCHDOG_PID) are kept for the program and
// taken out of the environment its children inherit, and without a session
// bus named or at its usual place none is started (no D-Bus autolaunch).
void takeServiceEnvironment();

// The program comes back on air by itself: under the service manager or with
// --on-air among `arguments`, unless the operator's Stop ended the last session.
bool comesBackOnAir(const QStringList& arguments);
// Starts the session from the saved queue at its resume point, as Start Play does.
void comeBackOnAir();
