#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The two tests that refuse a second copy of the program.
namespace SingleInstance {

// The per-user lock: true when another copy of this program, run by this
// user, holds it; a lock file of another user's (in a shared temporary
// folder) is no copy of ours. The first caller that finds it free keeps it
// until the process ends. `lockName` names the lock file in the runtime
// folder (RuntimeFolder).
bool anotherCopyRuns(const QString& lockName = QStringLiteral("pellior3.lock"));

enum class Guard { Held, PortInUse, Unguarded };

// Binds a socket to the local TCP port on 127.0.0.1 for the rest of the run.
// It never listens, so it accepts nothing. PortInUse when any other socket
// holds the port; any other failure leaves the copy unguarded.
Guard holdPort(quint16 port);

// The port holdPort binds for a guard port: the port itself unless a map is
// set. Tests map the editions' fixed ports to free ones; an empty map clears.
using PortMap = std::function<quint16(quint16 guardPort)>;
void setPortMap(PortMap map);

// What a copy that holds the lock is told when the port is taken: the
// holder is another program, and the copy starts without the port.
QString portHeldElsewhereMessage(const QString& editionDisplayName, quint16 port);

// Releases what this process holds (for tests).
void release();

}
